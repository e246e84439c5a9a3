import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// The create tab: card id (or the picked duplicate), price, duration, "Get Quote" and "Create",
// the duplicates strip, the quote summary and the info line.
Column {
    id: root

    // The screen's MyListingsViewModel.
    property QtObject model
    readonly property bool busy: model.isQuoting || model.isCreating
    readonly property var candidate: model.selectedCandidate

    spacing: 10

    Text {
        text: "Create Listing"
        color: "white"
        textFormat: Text.PlainText
        font: AppFont.styled(AppFont.Headline, 17, AppFont.Semibold)
    }

    AppTextField {
        objectName: "cardIdField"
        width: parent.width
        visible: !root.candidate.cardID
        placeholderText: "Card ID (e.g. id20801)"
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: root.model.cardIDInput
        onTextEdited: root.model.cardIDInput = text
    }

    Rectangle {
        objectName: "selectedCardRow"
        width: parent.width
        visible: !!root.candidate.cardID
        height: visible ? 136 : 0
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.06)
        border.color: Qt.rgba(0.19, 0.82, 0.35, 0.35)
        border.width: 1

        LightCardTile {
            x: 10; y: 10
            width: 80; height: 116
            item: root.candidate.item || null
            imageData: root.candidate.imageData
            count: root.candidate.count
        }
        Column {
            x: 102; y: 14
            width: parent.width - 112
            spacing: 4
            Text {
                width: parent.width
                text: root.candidate.name || ""
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Subheadline, 15, AppFont.Bold)
            }
            Text {
                text: root.candidate.ratingLine || ""
                color: Qt.rgba(1, 1, 1, 0.65)
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12)
            }
            Text {
                text: root.candidate.cardID || ""
                color: Qt.rgba(1, 1, 1, 0.4)
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption2, 11)
            }
            Text {
                objectName: "clearCardButton"
                text: "Clear"
                color: Qt.rgba(1, 0.27, 0.23, 0.85)
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption2, 11, AppFont.Semibold)
                MouseArea { anchors.fill: parent; onClicked: root.model.clearSelectedCard() }
            }
        }
    }

    AppTextField {
        objectName: "priceField"
        width: parent.width
        placeholderText: "Buy now price"
        inputMethodHints: Qt.ImhDigitsOnly
        text: root.model.buyNowInput
        onTextEdited: root.model.buyNowInput = text
    }

    SegmentedPicker {
        objectName: "durationPicker"
        width: parent.width
        segments: root.model.durationOptions.map(option => option.label)
        currentIndex: Math.max(0, root.model.durationOptions.findIndex(
                                   option => option.seconds === root.model.selectedDuration))
        onActivated: index => root.model.selectedDuration = root.model.durationOptions[index].seconds
    }

    Row {
        width: parent.width
        spacing: 10
        Pill {
            objectName: "getQuoteButton"
            width: (parent.width - 10) / 2
            label: root.model.isQuoting ? "Checking..." : "Get Quote"
            busy: root.model.isQuoting
            enabledState: !root.busy
            onTapped: root.model.requestQuote()
        }
        Pill {
            objectName: "createButton"
            width: (parent.width - 10) / 2
            label: root.model.isCreating ? "Listing..." : "Create"
            fill: Qt.rgba(0.19, 0.82, 0.35, 0.8)
            busy: root.model.isCreating
            enabledState: !root.busy
            onTapped: root.model.submitListing()
        }
    }

    MyListingsDuplicatesStrip {
        width: parent.width
        model: root.model
    }

    Column {
        objectName: "quoteSummary"
        visible: root.model.quoteSummary.title !== undefined
        spacing: 4
        Text {
            text: root.model.quoteSummary.title || ""
            color: root.model.quoteSummary.ok ? "#63e6be" : "#ff453a"
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
        }
        Text {
            visible: !!root.model.quoteSummary.ok
            text: root.model.quoteSummary.range || ""
            color: Qt.rgba(1, 1, 1, 0.8)
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption, 12)
        }
        Text {
            visible: !!root.model.quoteSummary.ok
            text: root.model.quoteSummary.tax || ""
            color: Qt.rgba(1, 1, 1, 0.8)
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption, 12)
        }
        Text {
            visible: root.model.quoteSummary.ok === false
            width: root.width
            wrapMode: Text.Wrap
            text: root.model.quoteSummary.error || ""
            color: Qt.rgba(1, 0.27, 0.23, 0.95)
            textFormat: Text.PlainText
            font: AppFont.styled(AppFont.Caption, 12)
        }
    }

    Text {
        objectName: "infoLine"
        visible: root.model.infoMessage !== ""
        width: parent.width
        wrapMode: Text.Wrap
        text: root.model.infoMessage
        color: "#63e6be"
        textFormat: Text.PlainText
        font: AppFont.styled(AppFont.Caption, 12)
    }

    component Pill: Rectangle {
        id: pill
        property string label
        property color fill: Qt.rgba(1, 1, 1, 0.18)
        property bool busy: false
        property bool enabledState: true
        signal tapped()
        height: 36
        radius: 10
        color: fill
        opacity: enabledState ? 1 : 0.5
        Row {
            anchors.centerIn: parent
            spacing: 6
            ProgressSpinner { visible: pill.busy; size: 14; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: pill.label
                color: "white"
                textFormat: Text.PlainText
                font: AppFont.styled(AppFont.Caption, 12, AppFont.Semibold)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea { anchors.fill: parent; enabled: pill.enabledState; onClicked: pill.tapped() }
    }
}
