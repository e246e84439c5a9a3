import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The face of a pick card: its decoded card image (with the review overlay in review placeholder
// mode), or a faint placeholder with a spinner until an image is there.
Item {
    id: root

    // A candidate row of PlayerPickViewModel.
    required property var candidate
    // The candidate's decoded image, or undefined.
    property var image
    property bool reviewPlaceholderMode: false

    readonly property bool hasImage: image !== undefined && image !== null

    Loader {
        objectName: "pickCardArt"
        anchors.fill: parent
        active: root.hasImage
        sourceComponent: Item {
            DecodedImage {
                anchors.fill: parent
                fillMode: DecodedImage.Fit
                image: root.image
            }
            PlayerPickReviewOverlay {
                anchors.fill: parent
                visible: root.reviewPlaceholderMode && root.candidate.hasItem
                candidate: root.candidate
            }
        }
    }

    ContinuousRectangle {
        objectName: "pickCardPlaceholder"
        anchors.fill: parent
        visible: !root.hasImage
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.06)

        ProgressSpinner {
            anchors.centerIn: parent
            color: Qt.rgba(1, 1, 1, 0.4)
            running: parent.visible
        }
    }
}
