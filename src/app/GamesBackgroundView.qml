import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The full-screen stadium backdrop of the games screens: the bundle picture "gamesStadiumMenu"
// stretched over the whole area, or a drawn night stadium when the bundle lacks it. Fill the
// window with it, safe areas included. It takes no touches.
Item {
    id: root

    readonly property var picture: BundleIcons.image("gamesStadiumMenu", "png", "appImages")
    readonly property bool hasPicture: picture !== undefined

    enabled: false

    DecodedImage {
        anchors.fill: parent
        visible: root.hasPicture
        fillMode: DecodedImage.Stretch
        Binding on image {
            when: root.hasPicture
            value: root.picture
        }
    }

    // The substitute: a night sky over a striped, floodlit pitch.
    Item {
        anchors.fill: parent
        visible: !root.hasPicture

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#03060d" }
                GradientStop { position: 0.45; color: "#0a1a2c" }
                GradientStop { position: 0.55; color: "#0c3a1f" }
                GradientStop { position: 1; color: "#062010" }
            }
        }
        Column {
            id: stripes
            y: parent.height * 0.55
            width: parent.width
            Repeater {
                model: 8
                delegate: Rectangle {
                    required property int index
                    width: stripes.width
                    height: root.height * 0.45 / 8
                    color: "white"
                    opacity: index % 2 === 0 ? 0.035 : 0
                }
            }
        }
        Repeater {
            model: [0.12, 0.88]
            delegate: ContinuousRectangle {
                required property real modelData
                width: root.width * 0.9
                height: width
                x: root.width * modelData - width / 2
                y: root.height * 0.08 - height / 2
                fillGradient: UnitRadialGradient {
                    startRadius: 0
                    endRadius: root.width * 0.45
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 0.9, 0.35) }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 0.9, 0) }
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.25)
        }
    }
}
