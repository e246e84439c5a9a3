import QtQuick
import Ostrel.Cards

// The app's coin icon.
BundleAssetIcon {
    name: "coinimage"
    fallbackSystemName: "bitcoinsign.circle.fill"
}
