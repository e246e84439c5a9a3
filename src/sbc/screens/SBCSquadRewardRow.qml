import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Sbc

// What completing a squad pays, as chips at the leading edge: coins, XP, packs and players.
Row {
    id: root

    // The squad row's rewardChips.
    property var chips: []
    property bool tablet: false

    spacing: 10

    Repeater {
        model: root.chips
        delegate: Row {
            id: chip
            required property var modelData
            objectName: "rewardChip_" + modelData.kind
            spacing: modelData.kind === "packs" ? 4 : 3
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined

            RewardAssetIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.modelData.kind === "coins" || chip.modelData.kind === "xp"
                systemName: chip.modelData.kind === "coins" ? "dollarsign.circle.fill" : "bolt.fill"
                size: root.tablet ? 15 : 11
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.modelData.kind === "players"
                systemName: "person.fill"
                size: root.tablet ? 15 : 11
                color: "#34C759"
            }
            Item {
                visible: chip.modelData.kind === "packs"
                anchors.verticalCenter: parent.verticalCenter
                width: root.tablet ? 18 : 14
                height: width
                SBCBannerImageModel {
                    id: packArt
                    url: chip.modelData.kind === "packs" ? chip.modelData.packImageURL : ""
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    visible: !packArt.hasImage
                    radius: 3
                    color: Qt.rgba(1, 0.58, 0, 0.25)
                    SymbolIcon {
                        anchors.centerIn: parent
                        systemName: "shippingbox.fill"
                        size: parent.width * 0.8
                        color: "#FF9500"
                    }
                }
                DecodedImage {
                    anchors.fill: parent
                    visible: packArt.hasImage
                    image: packArt.image
                    fillMode: DecodedImage.Fit
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.modelData.text
                textFormat: Text.PlainText
                maximumLineCount: 1
                fontSizeMode: chip.modelData.kind === "packs" ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: Math.round((root.tablet ? 13 : 10) * 0.72)
                color: Qt.rgba(1, 1, 1, 0.7)
                font: AppFont.font(root.tablet ? 13 : 10, AppFont.Semibold)
            }
        }
    }
}
