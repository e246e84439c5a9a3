#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"

namespace ostrel {

// The rules of the player face card that do not draw: which face style, text colours, badges and
// image names a card gets. Pure; any thread.

// A face of at most this many bytes is a cut-out portrait; a larger file is full card art.
inline constexpr qsizetype kFaceCutoutMaxBytes = 20480;

struct CardTextPalette {
  QColor foreground;
  QColor shadow;

  friend bool operator==(const CardTextPalette&, const CardTextPalette&) = default;
};

struct StatInfo {
  QString id;
  QString label;
  std::optional<std::int64_t> value;
};

struct BadgeInfo {
  QString id;
  QString filename;
  QString subdirectory;

  friend bool operator==(const BadgeInfo&, const BadgeInfo&) = default;
};

// The colour key trimmed of white space and line breaks and lower-cased.
QString normalizedColorKey(const QString& color);

// Whether the face goes into the face window as a cut-out (true) or fills the card (false).
bool usesFaceCutout(const QString& color, const std::optional<QByteArray>& faceData);

CardTextPalette textPalette(const QString& color, bool reviewPlaceholderMode);

// The name of the rarity background on the image CDN; empty when the card has no colour.
QString rarityImageKey(const QString& color);

// The six face stats in drawing order.
std::vector<StatInfo> statList(const PlayerFaceItem& item);

// Club, league and nation badges, in that order, for the ids the card has.
std::vector<BadgeInfo> badgeList(const PlayerFaceItem& item);

// Other names the face may be stored under: the base id and the id, trimmed, without empty
// ones, the card id and repeats.
QStringList alternativeFaceNames(const PlayerFaceItem& item);

// What the face load depends on; a change restarts it.
QString faceLoadKey(const PlayerFaceItem& item, bool hidePlayerFaces, bool reviewPlaceholderMode,
                    bool hasFaceImageData);
// What the background load depends on.
QString backgroundLoadKey(const PlayerFaceItem& item, bool reviewPlaceholderMode);

// Whether the face layer draws at all.
inline bool showsFaces(bool hidePlayerFaces, bool reviewPlaceholderMode) {
  return reviewPlaceholderMode || !hidePlayerFaces;
}

// A rating, stat or position as the card shows it: "--" when there is none.
QString cardNumberText(const std::optional<std::int64_t>& value);
// A rating as the card shows it: "--" when there is none or it is outside 0-99.
QString cardRatingText(const std::optional<std::int64_t>& rating);
QString cardPositionText(const QString& position);

}  // namespace ostrel
