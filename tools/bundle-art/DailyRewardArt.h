#pragma once

#include <QImage>

namespace ostrel::art {

// The daily reward sheet's pictures: its full-screen backdrop in a phone and a tablet shape, and
// the reward picture of coins, a gift and a card pack. The same pixels on every run.
QImage dailyRewardsBackdrop(bool pad);
QImage dailyRewardsObjects();

}  // namespace ostrel::art
