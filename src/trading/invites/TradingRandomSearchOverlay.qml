import QtQuick
import QtQuick.Controls as C
import QtQuick.Shapes as S
import Ostrel.Ui

// The full-screen overlay of a running random-trade search: a turning arc around a pulsing
// symbol, "Random Trade" over `status` (shown verbatim), and Cancel. Each showing starts its
// animations from rest.
Item {
    id: root

    property string status
    signal cancel()

    readonly property color green: "#30d158"
    property real rotation: 0
    property bool pulse: false

    Component.onCompleted: startAnimations()
    Component.onDestruction: resetAnimations()
    onVisibleChanged: visible ? startAnimations() : resetAnimations()

    function startAnimations() {
        if (Motion.reduceMotion) return;
        spin.restart();
        pulse = true;
    }
    function resetAnimations() {
        spin.stop();
        rotation = 0;
        pulse = false;
        symbol.scale = 0.95;
    }

    NumberAnimation {
        id: spin
        target: root
        property: "rotation"
        from: 0
        to: 360
        duration: 1200
        loops: Animation.Infinite
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Column {
        anchors.fill: parent
        spacing: 32

        Item { width: 1; height: (root.height - spinner.height - texts.height - cancelButton.height - 40 - 96) / 2 }

        Item {
            id: spinner
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 4
                border.color: Qt.rgba(root.green.r, root.green.g, root.green.b, 0.15)
            }
            Item {
                anchors.fill: parent
                rotation: root.rotation
                S.Shape {
                    id: arc
                    anchors.fill: parent
                    visible: false
                    layer.enabled: true
                    S.ShapePath {
                        strokeColor: "white"
                        strokeWidth: 4
                        fillColor: "transparent"
                        capStyle: S.ShapePath.RoundCap
                        PathAngleArc {
                            centerX: 60; centerY: 60
                            radiusX: 58; radiusY: 58
                            startAngle: 0
                            sweepAngle: 0.3 * 360
                        }
                    }
                }
                AngularGradientFill {
                    anchors.fill: parent
                    maskSource: arc
                    gradient: Gradient {
                        GradientStop { position: 0; color: root.green }
                        GradientStop { position: 0.3; color: Qt.rgba(root.green.r, root.green.g, root.green.b, 0.1) }
                        GradientStop { position: 1; color: Qt.rgba(root.green.r, root.green.g, root.green.b, 0.1) }
                    }
                }
            }
            SymbolIcon {
                id: symbol
                anchors.centerIn: parent
                systemName: "shuffle"
                size: 36
                color: root.green
                scale: 0.95
            }
        }

        Column {
            id: texts
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Random Trade"
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
            }
            Text {
                objectName: "randomSearchStatus"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.status
                textFormat: Text.PlainText
                color: "#8e8e93"
                font.pixelSize: 15
            }
        }

        Item { width: 1; height: (root.height - spinner.height - texts.height - cancelButton.height - 40 - 96) / 2 }

        C.AbstractButton {
            id: cancelButton
            objectName: "randomSearchCancel"
            x: 40
            width: parent.width - 80
            height: 48
            onClicked: root.cancel()
            background: ContinuousRectangle { radius: 14; color: Qt.rgba(1, 1, 1, 0.1) }
            contentItem: Text {
                text: "Cancel"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "white"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }
    }

    SequentialAnimation {
        id: pulsing
        running: root.pulse && root.visible
        loops: Animation.Infinite
        NumberAnimation { target: symbol; property: "scale"; from: 0.95; to: 1.1; duration: 1000; easing.type: Easing.InOutQuad }
        NumberAnimation { target: symbol; property: "scale"; from: 1.1; to: 0.95; duration: 1000; easing.type: Easing.InOutQuad }
    }
}
