import QtQuick
import QtQuick.Controls as C
import Ostrel.Ui
import Ostrel.Trading

// The emoji sheet's page over TradeRoomEmojiPickerViewModel: "Recent" (when there is any),
// "Reactions" and "Flags" as grids of emoji buttons. The room presents it in a sheet with the
// medium and large detents inside a NavigationStack; "Close" leaves without a pick.
NavigationPage {
    id: root

    property QtObject model: null

    title: "Send Emoji"
}
