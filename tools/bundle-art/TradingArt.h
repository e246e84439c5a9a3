#pragma once

#include <QImage>

namespace ostrel::art {

// The trading screens' pictures: the trading backdrop and the wishlist backdrop (both shipped as
// jpg), the hub's phone and pad backdrops and its hero art. The same pixels on every run.
QImage tradingMenuBackground();
QImage wishlistBackground();
QImage tradingHubBackdrop(bool pad);
QImage tradingHubHeroDesk();

}  // namespace ostrel::art
