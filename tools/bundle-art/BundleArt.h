#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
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
// backdrop, the main menu's stadium and panel art, the latest cards backdrop, the daily reward
// sheet's backdrops and reward picture, the swaps screens' backdrops, pack and claim card, the pack
// opener's backdrop, the games hub's stadium and card art and the keepy-uppy pitch, the club,
// league and nation badges of the sample player list, the card reveal's backdrop and card
// backgrounds, the match replay's backdrop and the leaderboards' trophies. Our own generated art;
// the same program always draws the same pixels.
std::vector<BundlePicture> bundlePictures();

// The ids the sample player list draws its clubs, leagues and nations from.
std::vector<int> sampleLeagueIds();
std::vector<int> sampleClubIds();
std::vector<int> sampleNationIds();

// The card art that the local image CDN serves, drawn per card so that each card looks its own:
// `seed` picks the colours and a rating (0 to 999; none or another: no number) is drawn on it.
// The same arguments always give the same pixels.
QImage cardFace(std::uint32_t seed, std::optional<std::int64_t> rating);  // 256 x 256, transparent
QImage cardPicture(std::uint32_t seed, std::optional<std::int64_t> rating);  // 360 x 500
// Gold, silver and bronze keys in their metal, any other key in a colour of its own.
QImage rarityBackground(const QString& colourKey);  // 360 x 500
// A seed from a text, the same on every run and platform.
std::uint32_t seedOf(const QString& text);

// Drawing helpers the art files share: a transparent canvas, and a radial glow fading out from
// `colour` at `centre`.
QImage canvas(int width, int height);
void drawGlow(QPainter& painter, QPointF centre, double radius, QColor colour);

}  // namespace ostrel::art
