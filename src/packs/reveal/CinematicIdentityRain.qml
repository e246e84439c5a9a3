import QtQuick
import Ostrel.Ui
import Ostrel.Packs
import Qt5Compat.GraphicalEffects as GE

// Chips of the card's club, nation and league badges drifting down the whole area, 30 redraws
// a second; every chip's place follows from the clock, so the rain never jumps. Takes no touches.
Item {
    id: root

    property color accent: "cyan"
    property string colorKey
    property var clubId
    property var nationId
    property var leagueId

    readonly property var chips: CinematicRules.rainChips(clubId, nationId, leagueId,
                                                          timeline.seconds, width, height)

    CinematicTimeline {
        id: timeline
        interval: 1 / 30
    }

    Item {
        id: chipLayer
        anchors.fill: parent

        Repeater {
            model: root.chips.length
            delegate: Item {
                id: layer
                required property int index
                readonly property var chip: root.chips[index]

                objectName: "rainChip"
                width: root.width
                height: root.height
                rotation: chip.angle
                opacity: chip.opacity
                scale: chip.scale

                CinematicBadgeRainChip {
                    x: layer.chip.x - width / 2
                    y: layer.chip.y - height / 2
                    filename: layer.chip.filename
                    subdirectory: layer.chip.subdirectory
                    size: layer.chip.side
                    accent: root.accent
                }
            }
        }
    }
    Rectangle {
        id: fade
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1 / 3; color: "white" }
            GradientStop { position: 2 / 3; color: "white" }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    EffectSource {
        id: chipTexture
        sourceItem: chipLayer
    }
    EffectSource {
        id: fadeTexture
        sourceItem: fade
    }
    GE.OpacityMask {
        anchors.fill: parent
        source: chipTexture
        maskSource: fadeTexture
    }
}
