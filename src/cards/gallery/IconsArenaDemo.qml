import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The coin, XP and reward icons (with a missing picture falling back to its symbol), an arena
// backdrop without a picture, an arena panel, enabled and disabled arena buttons, and bundle
// artwork stretched to its frame or, missing, its fallback gradient.
Item {
    id: root

    readonly property bool ready: true
    readonly property color accent: Qt.rgba(0.2, 0.8, 1, 1)

    ArenaBackdrop {
        id: backdrop
        anchors.fill: parent
        accent: root.accent
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 18

        ArenaPanel {
            width: parent.width
            height: 90
            accent: root.accent
            cornerRadius: 18
            backdrop: backdrop
            Row {
                anchors.centerIn: parent
                spacing: 14
                CoinAssetImage { size: 40 }
                XPAssetImage { size: 40 }
                RewardAssetIcon { systemName: "dollarsign.circle.fill"; size: 40 }
                RewardAssetIcon { systemName: "bolt.circle.fill"; size: 40 }
                RewardAssetIcon { systemName: "gift.fill"; size: 40 }
                BundleAssetIcon { name: "no_such_icon"; fallbackSystemName: "star.fill"; size: 40 }
            }
        }
        Text {
            text: "Bold face 15 · condensed medium 15"
            color: "white"
            font: AppFont.font(15, AppFont.Semibold)
        }
        ArenaCTAButton {
            width: parent.width
            text: "OPEN PACK"
            accent: root.accent
        }
        ArenaCTAButton {
            width: parent.width
            text: "NOT ENOUGH COINS"
            accent: root.accent
            enabled: false
        }
        Row {
            spacing: 12
            H2HAssetImage { width: 90; height: 60; name: "coinimage" }
            H2HAssetImage {
                width: 90; height: 60; name: "no_such_artwork"
                fallbackColors: [Qt.rgba(0.2, 0.8, 1, 1), Qt.rgba(0.1, 0.1, 0.4, 1)]
            }
            H2HAssetImage {
                width: 90; height: 60; name: "no_such_artwork"
                fallbackColors: ["#ff9f0a", "#bf5af2", "#0a84ff"]
            }
            H2HAssetImage { width: 60; height: 60; name: "no_such_artwork"; fallbackColors: ["#30d158"] }
        }
    }
}
