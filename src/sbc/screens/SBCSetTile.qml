import QtQuick
import QtQuick.Layouts
import Ostrel.Ui
import Ostrel.Sbc

// One SBC set in the list: status, name, subtitle, completed squads with a progress bar (and the
// reward badges in the large layout), the featured art in a glowing circle and the reward column.
Item {
    id: root

    // A set row of the list's model.
    property var set: ({})
    property color accent: "cyan"
    property bool isPad: false
    property bool regular: false
    readonly property bool widePhone: regular && !isPad
    readonly property bool large: isPad || widePhone
    readonly property bool complete: !!set.complete
    readonly property real art: isPad ? 164 : (widePhone ? 146 : 140)
    readonly property real nameSize: isPad ? 27 : (widePhone ? 24 : 22)
    readonly property real subtitleSize: isPad ? 15 : (widePhone ? 14 : 13)
    readonly property real countSize: isPad ? 17 : 15

    implicitHeight: Math.max(isPad ? 236 : (widePhone ? 210 : 200), row.implicitHeight)

    SBCChallengeCardBackground {
        anchors.fill: parent
        accent: root.accent
        completed: root.complete
        isPad: root.isPad
    }
    RowLayout {
        id: row
        anchors.fill: parent
        spacing: root.isPad ? 16 : 10

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: root.isPad ? 20 : 16
            Layout.bottomMargin: root.isPad ? 20 : 16
            Layout.leftMargin: root.isPad ? 22 : 16
            spacing: root.isPad ? 8 : 6

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: root.isPad ? 18 : 14
                SymbolIcon {
                    objectName: "completionSeal"
                    visible: root.complete
                    anchors.verticalCenter: parent.verticalCenter
                    systemName: "checkmark.seal.fill"
                    size: root.isPad ? 15 : 13
                    color: "green"
                }
                Item {
                    objectName: "expiredBadge"
                    visible: !root.complete && !!root.set.expired
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: expired.implicitWidth + 14
                    implicitHeight: expired.implicitHeight + 6
                    width: implicitWidth
                    height: implicitHeight
                    Capsule {
                        anchors.fill: parent
                        color: Qt.rgba(1, 0, 0, 0.75)
                    }
                    Text {
                        id: expired
                        anchors.centerIn: parent
                        text: SbcViewRules.texts.expired
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 9
                        font.weight: Font.Black
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.set.name || ""
                textFormat: Text.PlainText
                color: "white"
                font: AppFont.font(root.nameSize, AppFont.Heavy)
                maximumLineCount: root.isPad ? 2 : 1
                wrapMode: root.isPad ? Text.Wrap : Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: root.nameSize * 0.68
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.set.tileSubtitle || ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.72)
                font: AppFont.font(root.subtitleSize, AppFont.Semibold)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Item { Layout.fillHeight: true }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 9
                    Text {
                        objectName: "progressCount"
                        text: (root.set.completedCount || 0) + " / " + (root.set.total || 1)
                        textFormat: Text.PlainText
                        color: "white"
                        font: AppFont.font(root.countSize, AppFont.Heavy)
                    }
                    SBCRewardBadges {
                        visible: root.large
                        Layout.fillWidth: true
                        clip: true
                        rewards: root.set.setReward || ({})
                        accent: root.accent
                        isPad: root.isPad
                    }
                    Item { Layout.fillWidth: !root.large }
                }
                SBCProgressBar {
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.isPad ? 7 : 6
                    progress: root.set.progress || 0
                    tint: root.complete ? "green" : root.accent
                }
            }
        }
        Item {
            Layout.preferredWidth: root.art + 4
            Layout.preferredHeight: root.art + 4
            Layout.alignment: Qt.AlignVCenter
            Accessible.ignored: true
            ContinuousRectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.56)
                strokeColor: Qt.rgba(1, 1, 1, 0.07)
                strokeWidth: 1
                shadows: [{color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.24), radius: 16, x: 0, y: 0}]
            }
            Shadowed {
                anchors.centerIn: parent
                shadows: [{color: Qt.rgba(0, 0, 0, 0.52), radius: 8, x: 0, y: 8}]
                SBCBannerImage {
                    width: root.art * 0.72
                    height: root.art
                    url: root.set.bannerUrl || ""
                    fallbackCardId: root.set.featuredCardId || ""
                }
            }
        }
        SBCRewardStack {
            Layout.preferredWidth: root.isPad ? 70 : 56
            Layout.rightMargin: root.isPad ? 16 : 11
            Layout.alignment: Qt.AlignVCenter
            rewards: root.set.setReward || ({})
            fallbackCardId: root.set.featuredCardId || ""
            accent: root.accent
            compact: !root.large
            isPad: root.isPad
        }
    }
}
