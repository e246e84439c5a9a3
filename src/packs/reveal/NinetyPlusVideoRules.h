#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"

namespace ostrel {

class AppBundle;
class ReviewPlaceholderAssets;
struct DeviceClass;

// Where the walkout video draws its three overlay blocks: offsets are fractions of the view's
// width and height from the centre, scales are about each block's own centre.
struct NinetyPlusVideoTuning {
  QPointF faceOffset;
  double faceScale = 1;
  QPointF ratingOffset;
  double ratingScale = 1;
  QPointF statsOffset;
  double statsScale = 1;

  static NinetyPlusVideoTuning phone();
  static NinetyPlusVideoTuning pad();
  // The pad tuning for a pad, the phone tuning for every other idiom.
  static NinetyPlusVideoTuning forDevice(const DeviceClass& device);

  bool operator==(const NinetyPlusVideoTuning&) const = default;
};

// The text colours over a clip, chosen from the card's colour key.
struct NinetyPlusTextPalette {
  QColor foreground;
  QColor shadow;

  bool operator==(const NinetyPlusTextPalette&) const = default;
};

NinetyPlusTextPalette ninetyPlusPalette(const QString& colorKey);

// The overlay texts: the rating ("90" without one), the trimmed position ("??" when blank) and
// the trimmed name.
QString ninetyPlusRatingText(std::optional<std::int64_t> rating);
QString ninetyPlusPositionText(const QString& position);
QString ninetyPlusNameText(const QString& name);

struct NinetyPlusStat {
  QString label;
  std::int64_t value = 0;
};

// "PAC", "SHO", "PAS", "DRI", "DEF", "PHY" in that order; an absent stat is 0.
std::vector<NinetyPlusStat> ninetyPlusStats(const PlayerFaceItem& item);

enum class NinetyPlusBadgeKind { Nation, League, Club };

// One badge slot: absent when the card has no id (a transparent space), else the image when one
// was found (a faint square otherwise).
struct NinetyPlusBadge {
  NinetyPlusBadgeKind kind = NinetyPlusBadgeKind::Nation;
  bool present = false;
  std::optional<QImage> image;
};

// The badge file name ("n_14", "l_13", "c_73") and its bundle folder.
QString ninetyPlusBadgeImageName(NinetyPlusBadgeKind kind, std::int64_t id);
QString ninetyPlusBadgeFolder(NinetyPlusBadgeKind kind);

// The badge picture: with the review mode on, the placeholder art of club and league badges when
// there is one; else the bundle's file of that name at its top level, else in the folder. Every
// ".png" is removed from the name first. A file that does not decode is no picture. Reads files:
// not on the main thread.
std::optional<QImage> loadNinetyPlusBadgeImage(QString name, const QString& folder,
                                               const AppBundle& bundle,
                                               const ReviewPlaceholderAssets& placeholders,
                                               bool reviewPlaceholderMode);

// Nation, league and club, in that order.
std::vector<NinetyPlusBadge> loadNinetyPlusBadges(const PlayerFaceItem& item,
                                                  const AppBundle& bundle,
                                                  const ReviewPlaceholderAssets& placeholders,
                                                  bool reviewPlaceholderMode);

}  // namespace ostrel
