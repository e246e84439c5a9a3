#pragma once

#include <QImage>

namespace ostrel::art {

// The swaps screens' pictures: the full-screen dark backdrop, the list rows' panel, the
// workspace's hero stage, the gold pack and the claim card. The same pixels on every run.
QImage swapsDarkBackground();
QImage swapsPanelBackdrop();
QImage swapsHeroStage();
QImage swapsPackGold();
QImage swapsRewardPopup();

}  // namespace ostrel::art
