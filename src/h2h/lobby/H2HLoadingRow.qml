import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// A white spinner and a line saying what loads.
Row {
    id: root

    property string text

    spacing: 12

    ProgressSpinner {
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
    }
    H2HText {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
    }
}
