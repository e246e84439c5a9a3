import QtQuick
import Ostrel.Ui

// A navigation stack with a root page and a pushed detail page: the bar shows the detail's
// title, the back button and a trailing item.
Rectangle {
    color: "#0a0d18"

    NavigationStack {
        id: stack

        anchors.fill: parent
        initialItem: Component {
            NavigationPage {
                title: "Friends & Invites"
                barBackgroundColor: "black"
                trailingItem: Component {
                    SymbolIcon { systemName: "magnifyingglass"; size: 22; color: "white" }
                }
                Text {
                    anchors.centerIn: parent
                    text: "Root page"
                    color: "white"
                }
            }
        }
    }

    Component {
        id: detail
        NavigationPage {
            title: "Wishlist"
            barBackgroundColor: "black"
            trailingItem: Component {
                Text { text: "Done"; color: "#0a84ff"; font.pixelSize: 17; font.weight: Font.DemiBold }
            }
            Column {
                anchors.centerIn: parent
                spacing: 8
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    systemName: "heart.fill"; size: 48; color: "#ff375f"
                }
                Text { text: "Pushed page (depth 2)"; color: "white" }
            }
        }
    }

    Component.onCompleted: stack.push(detail)
}
