import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// An empty squad slot: the "mySquadSlotHolder" frame, else a drawn dark holder with a people
// symbol, casting a dark and an accent shadow.
Item {
    id: root

    property color accent: Qt.rgba(0.22, 0.68, 0.58, 1)
    readonly property var picture: pictureSource.image
    readonly property var holderShadows: [
        {color: Qt.rgba(0, 0, 0, 0.34), radius: 9, x: 0, y: 6},
        {color: Qt.rgba(accent.r, accent.g, accent.b, 0.14), radius: 8, x: 0, y: 4}
    ]

    BundlePicture {
        id: pictureSource
        name: "mySquadSlotHolder"
        folder: "appImages"
    }

    Shadowed {
        anchors.fill: parent
        visible: root.picture !== undefined
        shadows: root.holderShadows
        DecodedImage {
            width: root.width
            height: root.height
            fillMode: DecodedImage.Fit
            Binding on image {
                when: root.picture !== undefined
                value: root.picture
            }
        }
    }
    ContinuousRectangle {
        anchors.fill: parent
        visible: pictureSource.missing
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.44)
        strokeColor: Qt.rgba(1, 1, 1, 0.20)
        strokeWidth: 1
        shadows: root.holderShadows
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: pictureSource.missing
        systemName: "person.2.fill"
        size: 22
        color: Qt.rgba(1, 1, 1, 0.54)
    }
}
