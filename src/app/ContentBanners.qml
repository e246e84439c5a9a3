import QtQuick
import Ostrel.Ui
import Ostrel.Ads
import Ostrel.App
import Ostrel.Market

// The root view's banners above its splash: the offline banner and the sale toast along the top,
// above every cover, and the banner ad along the bottom. Touches pass through.
Item {
    id: root

    required property ContentView view

    // The height the banner ad takes from the bottom of the screens, while it shows.
    readonly property real bannerInset: bannerBar.visible ? bannerBar.height + WindowMetrics.safeAreaBottom
                                                          : 0

    // Above every cover and the app-wide overlays, taking no presses.
    AboveCovers {
        z: 1001

        // The offline banner, over everything: it moves in from the top and fades while the
        // network is gone, in 0.2 s.
        OfflineBannerView {
            id: offlineBanner

            property real progress: root.view.online ? 0 : 1

            objectName: "offlineBanner"
            anchors.top: parent.top
            width: parent.width
            height: implicitHeight
            text: root.view.viewModel ? root.view.viewModel.offlineBannerText : ""
            backdrop: root.view.backdrop
            visible: progress > 0
            opacity: progress
            transform: Translate { y: -offlineBanner.height * (1 - offlineBanner.progress) }
            Behavior on progress {
                enabled: !Motion.reduceMotion
                NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
            }
        }

        // The sale toast: in from the top edge with a fade and a slight scale while the centre shows
        // one; its timing is the centre's.
        Item {
            id: saleToast

            readonly property QtObject center: root.view.viewModel ? root.view.viewModel.saleToastCenter
                                                                   : null
            readonly property bool shown: !!(center && center.isVisible && center.currentToast)
            // Kept while leaving, so the banner does not empty before it has gone.
            property var payload: null
            property real progress: shown ? 1 : 0

            objectName: "saleToast"
            anchors.top: parent.top
            anchors.topMargin: WindowMetrics.safeAreaTop + 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 32, 560)
            height: banner.height
            visible: progress > 0 && !!payload
            opacity: progress
            transform: [
                Translate { y: -(saleToast.height + 24) * (1 - saleToast.progress) },
                Scale {
                    origin.x: saleToast.width / 2
                    xScale: 0.98 + 0.02 * saleToast.progress
                    yScale: xScale
                }
            ]
            onShownChanged: if (shown) payload = center.currentToast
            Connections {
                target: saleToast.center
                function onCurrentToastChanged() {
                    if (saleToast.center.currentToast) saleToast.payload = saleToast.center.currentToast
                }
            }
            Behavior on progress {
                enabled: !Motion.reduceMotion
                Spring { response: 0.32; dampingFraction: 0.9 }
            }

            MarketSaleToastView {
                id: banner
                width: parent.width
                payload: saleToast.payload || ({})
            }
        }
    }

    // The banner ad while signed in: a black bar along the bottom, with the screen above it.
    Rectangle {
        id: bannerBar

        objectName: "bannerAdBar"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: WindowMetrics.safeAreaBottom
        width: parent.width
        height: 50
        visible: root.view.viewModel ? root.view.viewModel.showsBannerAd : false
        color: "black"

        AdMobBannerView {
            anchors.centerIn: parent
            height: 50
            adUnitID: root.view.viewModel ? root.view.viewModel.bannerAdUnitID : ""
        }
    }
}
