import QtQuick
import Ostrel.Ui
import Ostrel.Packs
import Ostrel.Cards

// The club or nation badge of the revealed card, large on a breathing glow, over its caption.
// The nation beat shows the nation badge, the club beat the club badge; either falls back to the
// league badge, then to a shield or flag symbol in `accent`. Takes no touches.
Item {
    id: root

    property var clubId
    property var nationId
    property var leagueId
    property color accent: "cyan"
    property bool showClub: false
    property bool showNation: false
    property real swing: 0
    property string clubCaption: "CLUB"
    property string nationCaption: "NATION"

    readonly property real side: CinematicRules.badgeIntroSide(width, height)
    readonly property var picture: {
        function badge(id, prefix, folder) {
            if (id === undefined || id === null)
                return undefined;
            return BundleIcons.image(prefix + id, "png", folder);
        }
        let found = undefined;
        if (showNation)
            found = badge(nationId, "n_", "nations");
        if (found === undefined && showClub)
            found = badge(clubId, "c_", "clubs");
        if (found === undefined)
            found = badge(leagueId, "l_", "leagues");
        return found;
    }

    SequentialAnimation on swing {
        loops: Animation.Infinite
        running: root.visible
        Timed { to: 1; seconds: 0.52 }
        Timed { to: 0; seconds: 0.52 }
    }

    Item {
        id: stack
        x: 0.5 * root.width
        y: 0.48 * root.height

        ContinuousRectangle {
            objectName: "introGlow"
            x: -width / 2
            y: -height / 2
            width: 1.9 * root.side
            height: width
            radius: width / 2
            scale: 0.96 + 0.12 * root.swing
            fillGradient: UnitRadialGradient {
                startRadius: 8
                endRadius: 0.85 * root.side
                GradientStop { position: 0; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5) }
                GradientStop { position: 0.5; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Shadowed {
            x: -root.side / 2
            y: -root.side / 2
            width: root.side
            height: root.side
            scale: 0.98 + 0.06 * root.swing
            shadows: [
                {color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.5), radius: 26, x: 0, y: 12},
                {color: Qt.rgba(0, 0, 0, 0.55), radius: 18, x: 0, y: 10}
            ]

            DecodedImage {
                objectName: "introBadge"
                width: root.side
                height: root.side
                visible: root.picture !== undefined
                fillMode: DecodedImage.Fit
                Binding on image {
                    when: root.picture !== undefined
                    value: root.picture
                }
            }
            SymbolIcon {
                objectName: "introSymbol"
                x: 26
                y: 26
                visible: root.picture === undefined
                systemName: root.showNation ? "flag.fill" : "shield.fill"
                size: Math.max(1, root.side - 52)
                color: root.accent
            }
        }
        Shadowed {
            x: -width / 2
            y: 0.86 * root.side - height / 2
            shadows: [{color: Qt.rgba(0, 0, 0, 0.8), radius: 8, x: 0, y: 4}]

            Text {
                textFormat: Text.PlainText
                objectName: "introCaption"
                text: root.showNation ? root.nationCaption : root.clubCaption
                color: Qt.rgba(1, 1, 1, 0.78)
                font: {
                    const tracked = AppFont.font(15, AppFont.Heavy);
                    tracked.letterSpacing = 1.8;
                    return tracked;
                }
            }
        }
    }
}
