import QtQuick
import Ostrel.Ui
import Ostrel.H2H

// A statistic: its label upper-cased in the accent over the value.
Column {
    id: root

    property string label
    property color accent: "white"
    property string value
    property bool compact: true

    spacing: 8

    H2HText {
        width: root.width
        text: root.label.toUpperCase()
        color: root.accent
        font: AppFont.tracked(AppFont.styled(AppFont.Caption2, 11, AppFont.Heavy), 1.4)
    }
    H2HText {
        objectName: "metricValue"
        width: root.width
        text: root.value
        minimumScale: 0.68
        font: AppFont.font(root.compact ? 17 : 22, AppFont.Black)
    }
}
