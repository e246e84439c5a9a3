#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace ostrel::art {

// One picture of the app bundle: its path below the bundle folder ("appImages/coinimage.png")
// and how to draw it.
struct BundlePicture {
  QString path;
  std::function<QImage()> draw;
};

// Every picture the app bundle ships: the review placeholders, the coin and XP icons, the
// backdrop, brand header and splash of the signed-out screens, the players-update toast's
// backdrop, and the club, league and nation badges of the sample player list. Our own generated
// art; the same program always draws the same pixels.
std::vector<BundlePicture> bundlePictures();

// The ids the sample player list draws its clubs, leagues and nations from.
std::vector<int> sampleLeagueIds();
std::vector<int> sampleClubIds();
std::vector<int> sampleNationIds();

}  // namespace ostrel::art
