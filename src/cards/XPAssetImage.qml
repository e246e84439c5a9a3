import QtQuick
import Ostrel.Cards

// The app's XP icon.
BundleAssetIcon {
    name: "xpimage"
    fallbackSystemName: "bolt.fill"
}
