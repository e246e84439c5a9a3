import QtQuick
import Ostrel.Ui
import Ostrel.Packs

// The results screen's backdrop: a dark teal gradient with three glows drifting on the phase, a
// vignette and optional scanlines and grain, drawn as one group. Minimal mode keeps only two
// gradients. The glows are soft radial gradients of 560 points, so a blur of 3 or 4 points over
// them would change no pixel; they are drawn unblurred. The caller lets it fill the screen under the safe areas; it takes no touches.
Item {
    id: root

    property color accent: Qt.rgba(0.2, 0.8, 0.9, 1)
    property bool minimalMode: false
    property bool isAnimated: true
    property bool includeNoise: true
    property bool includeScanlines: true
    readonly property alias phase: clock.phase

    enabled: false
    layer.enabled: true

    PackOpenerBackgroundPhase {
        id: clock
        animated: root.isAnimated && root.visible
    }

    component Glow: ContinuousRectangle {
        id: glow
        property color tint
        property real strength
        property point centre
        anchors.fill: parent
        fillGradient: UnitRadialGradient {
            center: glow.centre
            startRadius: 10
            endRadius: 560
            GradientStop { position: 0; color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, glow.strength) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.minimalMode ? minimal : full
    }

    Component {
        id: minimal
        Item {
            objectName: "minimalBackground"
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0.02, 0.12, 0.10, 1) }
                    GradientStop { position: 0.5; color: Qt.rgba(0.01, 0.06, 0.08, 1) }
                    GradientStop { position: 1; color: "black" }
                }
            }
            ContinuousRectangle {
                anchors.fill: parent
                fillGradient: UnitLinearGradient {
                    startPoint: Qt.point(0, 0)
                    endPoint: Qt.point(1, 1)
                    GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.10) }
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.40) }
                }
            }
        }
    }

    Component {
        id: full
        Item {
            objectName: "fullBackground"

            Rectangle {
                id: base
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0.02, 0.14, 0.12, 1) }
                    GradientStop { position: 0.5; color: Qt.rgba(0.01, 0.06, 0.08, 1) }
                    GradientStop { position: 1; color: "black" }
                }
            }
            BlendLayer {
                id: glowA
                objectName: "glowA"
                anchors.fill: parent
                base: base
                mode: "screen"
                Glow {
                    tint: root.accent
                    strength: 0.26
                    centre: clock.glowCentre(0, clock.phase)
                }
            }
            BlendLayer {
                id: glowB
                objectName: "glowB"
                anchors.fill: parent
                base: glowA
                mode: "screen"
                Glow {
                    tint: Qt.rgba(0.16, 0.64, 1.0, 1)
                    strength: 0.22
                    centre: clock.glowCentre(1, clock.phase)
                }
            }
            BlendLayer {
                id: glowC
                objectName: "glowC"
                anchors.fill: parent
                base: glowB
                mode: "screen"
                Glow {
                    tint: Qt.rgba(0.95, 0.85, 0.35, 1)
                    strength: 0.14
                    centre: clock.glowCentre(2, clock.phase)
                }
            }
            BlendLayer {
                id: vignette
                objectName: "vignette"
                anchors.fill: parent
                base: glowC
                mode: "multiply"
                ContinuousRectangle {
                    anchors.fill: parent
                    color: "white"
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    fillGradient: UnitRadialGradient {
                        startRadius: 120
                        endRadius: 860
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.85) }
                    }
                }
            }
            // Qt5Compat's overlay blend does not compile on Qt 6.4; at these opacities (below
            // 1/255 in the end) the overlay and plain blending give the same pixels.
            PackOpenerScanlines {
                objectName: "scanlines"
                anchors.fill: parent
                visible: root.includeScanlines
                opacity: 0.06
            }
            PackOpenerNoise {
                objectName: "grain"
                anchors.fill: parent
                visible: root.includeNoise
                opacity: 0.08
            }
        }
    }
}
