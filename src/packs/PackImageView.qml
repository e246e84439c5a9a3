import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The artwork of one pack, loaded from its path or address; until it is there, or when it
// cannot be had, a generated tile: an accent gradient, a symbol, the initials and the title.
Item {
    id: root

    // A path for the game server or an absolute address; null or undefined for none.
    property var imagePath
    // Image.PreserveAspectFit or Image.PreserveAspectCrop.
    property int contentMode: Image.PreserveAspectFit
    property bool showsPlaceholder: true
    property string placeholderSystemName: "shippingbox.fill"
    property var fallbackTitle
    property var fallbackAccent

    readonly property alias isLoading: model.isLoading
    readonly property alias hasImage: model.hasImage

    implicitWidth: 120
    implicitHeight: 160

    PackImageViewModel {
        id: model
        imagePath: root.imagePath
        fallbackTitle: root.fallbackTitle
        fallbackAccent: root.fallbackAccent
    }

    DecodedImage {
        anchors.fill: parent
        visible: model.hasImage
        image: model.image
        fillMode: root.contentMode === Image.PreserveAspectCrop ? DecodedImage.Fill
                                                                : DecodedImage.Fit
    }

    Item {
        id: placeholder
        anchors.fill: parent
        visible: !model.hasImage && root.showsPlaceholder

        ContinuousRectangle {
            anchors.fill: parent
            radius: 18
            fillGradient: UnitLinearGradient {
                startPoint: Qt.point(0, 0)
                endPoint: Qt.point(1, 1)
                GradientStop {
                    position: 0
                    color: Qt.rgba(model.accent.r, model.accent.g, model.accent.b, 0.75)
                }
                GradientStop {
                    position: 0.5
                    color: Qt.rgba(model.accent.r, model.accent.g, model.accent.b, 0.3)
                }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.65) }
            }
        }

        Column {
            objectName: "packPlaceholderContent"
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 8
            // A small tile shrinks the symbol and the texts so that none reaches past its edges.
            scale: implicitHeight > 0 ? Math.min(1, (placeholder.height - 8) / implicitHeight) : 1

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                systemName: root.placeholderSystemName
                size: 26
                color: Qt.rgba(1, 1, 1, 0.92)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: model.initials
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(22, AppFont.Black)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 22 * 0.7
                elide: Text.ElideNone
            }
            Text {
                visible: model.showsTitleLine
                width: parent.width - 20
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: model.titleLine
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.78)
                readonly property font baseFont: AppFont.font(9, AppFont.Bold)
                font.family: baseFont.family
                font.pixelSize: baseFont.pixelSize
                font.weight: baseFont.weight
                font.letterSpacing: 0.8
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
