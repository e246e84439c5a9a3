import QtQuick
import Ostrel.Ui

// The leaderboards' backdrop: the menu's backdrop art under a veil and a darkening gradient.
// It takes no touches.
Item {
    id: root

    enabled: false

    LeaderboardsAssetImage {
        anchors.fill: parent
        imageName: "mainMenuApprovedBackdrop"
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.26)
    }
    ContinuousRectangle {
        anchors.fill: parent
        fillGradient: UnitLinearGradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.12) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.62) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.92) }
        }
    }
}
