import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Qt5Compat.GraphicalEffects as GE

// The banner under the store's header: the bundle's packs picture (a gradient without it), a
// shade and the "Featured packs" pill at its bottom-leading corner.
Item {
    id: root

    readonly property var picture: pictureSource.image
    readonly property bool hasPicture: picture !== undefined
    readonly property color mint: Qt.rgba(0.8, 1.0, 0.78, 1)

    BundlePicture {
        id: pictureSource
        name: "storeHeroPacks"
        folder: "appImages"
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: 24
        color: Qt.rgba(0, 0, 0, 0.95)
        shadows: [{color: Qt.rgba(0, 0, 0, 0.34), radius: 20, x: 0, y: 12}]
    }
    Item {
        id: heroArt
        anchors.fill: parent
        layer.enabled: true
        layer.effect: GE.OpacityMask {
            maskSource: ContinuousRectangle {
                width: heroArt.width
                height: heroArt.height
                radius: 24
                color: "black"
            }
        }

        Rectangle {
            anchors.fill: parent
            visible: pictureSource.missing
            radius: 24
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.95) }
                GradientStop { position: 1; color: Qt.rgba(0.02, 0.18, 0.13, 0.9) }
            }
        }
        DecodedImage {
            anchors.fill: parent
            visible: root.hasPicture
            fillMode: DecodedImage.Fill
            Binding on image {
                when: root.hasPicture
                value: root.picture
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.08) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.54) }
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 24
        strokeColor: Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
    }
    Item {
        x: 14
        y: parent.height - height - 14
        width: pill.implicitWidth + 24
        height: pill.implicitHeight + 16
        Capsule {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.48)
        }
        Row {
            id: pill
            anchors.centerIn: parent
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                systemName: "sparkles"
                size: 11
                color: root.mint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Featured packs")
                color: root.mint
                font: AppFont.font(13, AppFont.Heavy)
            }
        }
    }
}
