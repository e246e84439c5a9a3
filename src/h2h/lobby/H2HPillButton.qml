import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// A full-width pill button: filled draws dark ink on an accent gradient, else a faint white
// fill; a disabled one is dimmed and ignores taps.
Item {
    id: root

    property string systemName
    property string title
    property bool filled: false
    property color accent: "white"

    signal clicked()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 20
    Accessible.role: Accessible.Button
    Accessible.name: title

    readonly property color foreground: filled ? H2HLobbyPalette.ink
                                               : (enabled ? "white" : Qt.rgba(1, 1, 1, 0.48))

    ContinuousRectangle {
        anchors.fill: parent
        radius: 16
        color: root.filled ? "transparent" : Qt.rgba(1, 1, 1, 0.05)
        fillGradient: root.filled ? fill : null
        strokeColor: root.enabled ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.3)
                                  : Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
        UnitLinearGradient {
            id: fill
            startPoint: Qt.point(0, 0.5)
            endPoint: Qt.point(1, 0.5)
            GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.92) }
            GradientStop { position: 1; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.78) }
        }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            systemName: root.systemName
            size: 12
            color: root.foreground
        }
        H2HText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - 44))
            text: root.title
            minimumScale: 0.76
            color: root.foreground
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Heavy)
        }
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
