import QtQuick
import Ostrel.Ui
import Ostrel.Cards

// A reward row's icon, named by system symbol: coin and bolt symbols become the app's coin and
// XP art, any other name draws that symbol.
Item {
    id: root

    property string systemName
    property real size: 24
    // Tints a plain symbol; the coin and XP art keep their colours.
    property color color: "white"
    readonly property int kind: BundleIcons.rewardKind(systemName)

    width: size
    height: size

    CoinAssetImage { visible: root.kind === BundleIcons.Coin; size: root.size }
    XPAssetImage { visible: root.kind === BundleIcons.Xp; size: root.size }
    SymbolIcon {
        visible: root.kind === BundleIcons.Symbol
        systemName: root.systemName
        size: root.size
        color: root.color
    }
}
