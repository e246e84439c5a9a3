import QtQuick
import Ostrel.Trading

// The trade room on a Mac: the same screen with its content ending 80 points above the window's
// bottom; the backgrounds still reach the edge.
TradingRoomViewIOS {
    bottomInset: 80
}
