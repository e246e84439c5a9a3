import QtQuick
import Ostrel.Ui
import Ostrel.Ads
import Ostrel.App

// The root view's banners above its splash: the offline banner along the top and the banner ad
// along the bottom. Touches elsewhere pass through.
Item {
    id: root

    required property ContentView view

    // The height the banner ad takes from the bottom of the screens, while it shows.
    readonly property real bannerInset: bannerBar.visible ? bannerBar.height + WindowMetrics.safeAreaBottom
                                                          : 0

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
