import QtQuick
import Ostrel.Ui
import Ostrel.Trading

// The trade room's background in both layouts: the trading backdrop, dimmed, with a vignette
// that darkens the edges.
Item {
    id: root

    enabled: false

    TradingMenuBackgroundView {
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.18)
    }
    // Multiplying by black at an opacity darkens exactly as drawing it over.
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            center: Qt.point(0.5, 0.5)
            startRadius: 120
            endRadius: 820
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.05) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
        }
    }
}
