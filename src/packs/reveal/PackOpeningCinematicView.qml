import QtQuick
import Ostrel.Ui
import Ostrel.Cards
import Ostrel.Packs

// The full-screen reveal of one pulled card over its model (a PackOpeningCinematicViewModel):
// the backdrop, the light effects, the badge intro and the card, then the continue prompt. A tap
// anywhere completes once the prompt shows; with effects reduced the finished card shows at once
// and no effect layer is drawn.
Item {
    id: root

    required property QtObject model
    readonly property bool effects: model ? model.effectsAllowed : false

    Binding {
        target: root.model
        property: "reduceMotion"
        value: Motion.reduceMotion
    }
    Component.onCompleted: {
        root.model.reduceMotion = Motion.reduceMotion;
        root.model.appear();
    }
    Component.onDestruction: if (root.model) root.model.disappear()

    // An effect layer over the whole screen, made only while it shows or fades out. It fades in
    // and out with the timing of the sequence step that shows or hides it.
    component EffectLayer: Loader {
        id: layer
        property bool shown: false
        property real seconds: 0.25
        property int curve: Timed.EaseInOut
        property real hideSeconds: seconds
        property int hideCurve: curve

        anchors.fill: parent
        opacity: shown && root.effects ? 1 : 0
        active: root.effects && (shown || opacity > 0)
        visible: active
        Behavior on opacity {
            enabled: root.effects
            Timed {
                seconds: layer.shown ? layer.seconds : layer.hideSeconds
                curve: layer.shown ? layer.curve : layer.hideCurve
            }
        }
    }

    RevealBackdrop {
        anchors.fill: parent
        reduced: !root.effects
    }

    Item {
        id: stage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        // The content ends above the prompt while it shows.
        height: root.height - (root.model.showContinue ? prompt.height : 0)

        MouseArea {
            objectName: "revealTapArea"
            anchors.fill: parent
            onClicked: root.model.tapScreen()
        }

        EffectLayer {
            objectName: "flashingLights"
            shown: root.model.showFlash
            hideSeconds: 0.35
            hideCurve: Timed.EaseOut
            sourceComponent: FlashingLightsOverlay {}
        }
        EffectLayer {
            objectName: "confetti"
            shown: root.model.showConfetti && root.model.ratedForConfetti
            seconds: 0.2
            sourceComponent: ConfettiBurst {
                model: root.model
            }
        }
        EffectLayer {
            objectName: "screenGlow"
            shown: root.model.showGlow && root.model.ratedForConfetti
            sourceComponent: ScreenGlow {
                color: root.model.glowColor
            }
        }
        EffectLayer {
            objectName: "identityRain"
            shown: root.model.showGlow
            sourceComponent: CinematicIdentityRain {
                accent: root.model.glowColor
                colorKey: root.model.colorKey
                clubId: root.model.clubId
                nationId: root.model.nationId
                leagueId: root.model.leagueId
            }
        }
        EffectLayer {
            objectName: "cornerLights"
            shown: root.model.showFrame
            sourceComponent: CornerFlickerLights {
                color: root.model.glowColor
            }
        }

        RevealedCard {
            anchors.fill: parent
            model: root.model
            animated: root.effects
        }

        Presence {
            objectName: "badgeIntro"
            anchors.fill: parent
            z: 2
            shown: root.model.showClubIntro || root.model.showNationIntro
            scaleFrom: 0.88
            response: 0.38
            dampingFraction: 0.78
            hideSeconds: 0.18

            CinematicBadgeIntro {
                width: stage.width
                height: stage.height
                clubId: root.model.clubId
                nationId: root.model.nationId
                leagueId: root.model.leagueId
                accent: root.model.glowColor
                showClub: root.model.showClubIntro
                showNation: root.model.showNationIntro
                clubCaption: root.model.texts.clubCaption
                nationCaption: root.model.texts.nationCaption
            }
        }

        Shadowed {
            visible: root.model.debugColorSample
            width: parent.width
            y: 0.55 * stage.height - 0.55 * 1.45 * Math.min(360, 0.7 * stage.width) - height / 2
            opacity: root.model.showHeaderLabel ? 1 : 0
            shadows: [{color: Qt.rgba(0, 0, 0, 0.8), radius: 2, x: 0, y: 1}]
            Behavior on opacity {
                Timed { seconds: 0.5 }
            }

            Text {
                textFormat: Text.PlainText
                width: stage.width
                horizontalAlignment: Text.AlignHCenter
                text: root.model.colorCaption
                color: root.model.glowColor
                font: AppFont.font(20, AppFont.Heavy)
            }
        }
    }

    Item {
        id: prompt
        objectName: "continuePrompt"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: promptColumn.implicitHeight + 12 + 68
        opacity: root.model.showContinue ? 1 : 0
        visible: opacity > 0
        enabled: root.model.showContinue
        Behavior on opacity {
            enabled: root.effects
            Timed { seconds: 0.2 }
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
            }
        }
        Column {
            id: promptColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            anchors.topMargin: 12
            spacing: 10

            CinematicCTAButton {
                objectName: "continueButton"
                width: parent.width
                accent: root.model.glowColor
                Accessible.name: root.model.texts.continueTitle
                onClicked: root.model.pressContinue()
                contentItem: Item {
                    Shadowed {
                        anchors.centerIn: parent
                        shadows: [{color: Qt.rgba(0, 0, 0, 0.65), radius: 10, x: 0, y: 5}]
                        Text {
                            textFormat: Text.PlainText
                            text: root.model.texts.continueTitle
                            color: "white"
                            font: {
                                const tracked = AppFont.font(18, AppFont.Heavy);
                                tracked.letterSpacing = 1;
                                return tracked;
                            }
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.model.texts.tapAnywhere
                color: Qt.rgba(1, 1, 1, 0.72)
                font: AppFont.font(12, AppFont.Semibold)
            }
        }
    }
}
