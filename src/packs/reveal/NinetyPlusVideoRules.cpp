/*
 * Turns a card's data into what the walkout overlay shows: block placement per device, text
 * colours from the colour key, fallback texts, six stats and three badge slots. The functions keep
 * no state between calls. On the badge path, loadNinetyPlusBadges builds a file name and folder
 * for each slot that has an id, and loadNinetyPlusBadgeImage then tries its sources in turn until
 * one gives a picture.
 */
#include "packs/reveal/NinetyPlusVideoRules.h"

#include <array>

#include "cards/CardFaceRules.h"
#include "cards/CardsKeys.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/DeviceModel.h"

namespace ostrel {

// The offsets are points on a 390 by 844 view written as fractions, so they grow with the real
// view: at 780 wide, the rating's x offset of -100/390 comes to -200 points.
NinetyPlusVideoTuning NinetyPlusVideoTuning::phone() {
  return {.faceOffset = {0, 0},
          .faceScale = 3.0,
          .ratingOffset = {-100.0 / 390.0, -170.0 / 844.0},
          .ratingScale = 0.9,
          .statsOffset = {1.8 / 390.0, 165.0 / 844.0},
          .statsScale = 0.8};
}

NinetyPlusVideoTuning NinetyPlusVideoTuning::pad() {
  return {.faceOffset = {0, 0},
          .faceScale = 6.0,
          .ratingOffset = {-100.0 / 390.0, -200.0 / 844.0},
          .ratingScale = 2.0,
          .statsOffset = {0, 250.0 / 844.0},
          .statsScale = 1.6};
}

NinetyPlusVideoTuning NinetyPlusVideoTuning::forDevice(const DeviceClass& device) {
  return device.idiom == DeviceIdiom::Pad ? pad() : phone();
}

// Words are looked for anywhere in the trimmed, lowercased key, so the order of the tests decides
// when a key holds several: "Gold_Icon" matches "icon" in the first group and gets the 0.55 white
// shadow, not gold's 0.45.
NinetyPlusTextPalette ninetyPlusPalette(const QString& colorKey) {
  const QString key = colorKey.trimmed().toLower();
  const auto containsAny = [&key](std::initializer_list<const char*> words) {
    for (const char* word : words) {
      if (key.contains(QLatin1String(word))) return true;
    }
    return false;
  };
  const QColor dark = QColor::fromRgbF(0.08f, 0.10f, 0.15f, 1.0f);
  const QColor light = QColor::fromRgbF(0.95f, 0.85f, 0.60f, 1.0f);
  const auto white = [](float opacity) { return QColor::fromRgbF(1, 1, 1, opacity); };
  const auto black = [](float opacity) { return QColor::fromRgbF(0, 0, 0, opacity); };
  if (containsAny({"silver", "icon", "white", "winter", "ice", "platinum", "chrome"})) {
    return {dark, white(0.55f)};
  }
  if (containsAny({"totw", "toty"})) return {light, black(0.65f)};
  if (containsAny({"bronze", "gold"})) return {dark, white(0.45f)};
  return {light, black(0.65f)};
}

QString ninetyPlusRatingText(std::optional<std::int64_t> rating) {
  return rating ? cardRatingText(rating) : QStringLiteral("90");
}

QString ninetyPlusPositionText(const QString& position) {
  const QString trimmed = position.trimmed();
  return trimmed.isEmpty() ? QStringLiteral("??") : trimmed;
}

QString ninetyPlusNameText(const QString& name) {
  return name.trimmed();
}

std::vector<NinetyPlusStat> ninetyPlusStats(const PlayerFaceItem& item) {
  return {
      {QStringLiteral("PAC"), item.pac.value_or(0)}, {QStringLiteral("SHO"), item.sho.value_or(0)},
      {QStringLiteral("PAS"), item.pas.value_or(0)}, {QStringLiteral("DRI"), item.dri.value_or(0)},
      {QStringLiteral("DEF"), item.def.value_or(0)}, {QStringLiteral("PHY"), item.phy.value_or(0)}};
}

QString ninetyPlusBadgeImageName(NinetyPlusBadgeKind kind, std::int64_t id) {
  const char* prefix = kind == NinetyPlusBadgeKind::Nation   ? "n_"
                       : kind == NinetyPlusBadgeKind::League ? "l_"
                                                             : "c_";
  return QLatin1String(prefix) + QString::number(id);
}

QString ninetyPlusBadgeFolder(NinetyPlusBadgeKind kind) {
  switch (kind) {
    case NinetyPlusBadgeKind::Nation:
      return kNationBadgesFolder;
    case NinetyPlusBadgeKind::League:
      return kLeagueBadgesFolder;
    case NinetyPlusBadgeKind::Club:
      return kClubBadgesFolder;
  }
  // Reached only by a value outside the enum; the switch has no default case.
  return {};
}

namespace {

// A missing path and a file that does not decode both give nullopt, so the caller can go on to its
// next source.
std::optional<QImage> decodeFile(const std::optional<QString>& path) {
  if (!path) return std::nullopt;
  QImage image;
  if (!image.load(*path)) return std::nullopt;
  return image;
}

}  // namespace

std::optional<QImage> loadNinetyPlusBadgeImage(QString name, const QString& folder,
                                               const AppBundle& bundle,
                                               const ReviewPlaceholderAssets& placeholders,
                                               bool reviewPlaceholderMode) {
  // The bundle lookups below pass the extension on its own, so it must not stay in the name as
  // well.
  name.remove(QStringLiteral(".png"));
  if (reviewPlaceholderMode) {
    if (const auto placeholder = ReviewPlaceholderAssets::badgeImageName(name, folder)) {
      // A name without a placeholder, or a placeholder without a picture, falls through to the
      // bundle, so review mode alone never leaves a slot empty.
      if (auto image = placeholders.image(*placeholder)) return image;
    }
  }
  if (auto asset = decodeFile(bundle.path(name, QStringLiteral("png")))) return asset;
  return decodeFile(bundle.path(name, QStringLiteral("png"), folder));
}

std::vector<NinetyPlusBadge> loadNinetyPlusBadges(const PlayerFaceItem& item,
                                                  const AppBundle& bundle,
                                                  const ReviewPlaceholderAssets& placeholders,
                                                  bool reviewPlaceholderMode) {
  const std::array<std::pair<NinetyPlusBadgeKind, std::optional<std::int64_t>>, 3> slots = {
      {{NinetyPlusBadgeKind::Nation, item.nationId},
       {NinetyPlusBadgeKind::League, item.leagueId},
       {NinetyPlusBadgeKind::Club, item.clubId}}};
  std::vector<NinetyPlusBadge> badges;
  for (const auto& [kind, id] : slots) {
    // A slot without an id is still added, with present false, so the result has three entries and
    // index 2 is the club whatever the card lacks. With an id, present stays true even when no
    // picture is found.
    NinetyPlusBadge badge{.kind = kind, .present = id.has_value()};
    if (id) {
      badge.image =
          loadNinetyPlusBadgeImage(ninetyPlusBadgeImageName(kind, *id), ninetyPlusBadgeFolder(kind),
                                   bundle, placeholders, reviewPlaceholderMode);
    }
    badges.push_back(std::move(badge));
  }
  return badges;
}

}  // namespace ostrel
