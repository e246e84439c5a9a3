/*
 * Derives a card's style and names from its data by plain string and number tests, without drawing
 * or loading. The colour rules bring the colour to one normalized key and then look mostly for
 * substrings, so the order of the tests decides when a colour matches several. The load keys join
 * the inputs of a load into one string that can be compared with the previous one.
 */
#include "cards/CardFaceRules.h"

#include <QSet>
#include <string>

#include "platform/NumberRanges.h"
#include "players/TextHelpers.h"

namespace ostrel {
namespace {

QColor rgb(double r, double g, double b, double opacity = 1.0) {
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                          static_cast<float>(opacity));
}

// Case-sensitive, so `key` must already be lower-cased, as `normalizedColorKey` leaves it.
bool containsAny(const QString& key, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (key.contains(QLatin1String(part))) return true;
  }
  return false;
}

}  // namespace

QString normalizedColorKey(const QString& color) {
  return trimmedText(color).toLower();
}

bool usesFaceCutout(const QString& color, const std::optional<QByteArray>& faceData) {
  const QString k = normalizedColorKey(color);
  // Must come before the broader test for "hero" and "icon" below: "gold_icon" fills the card,
  // plain "icon" is a cut-out. "icon_swaps" does not contain "_icon" and needs its own check.
  if (k == QLatin1String("icon_swaps") || containsAny(k, {"_icon", "_hero"})) return false;
  static const QSet<QString> cutoutKeys = {
      QStringLiteral("rare_gold"),        QStringLiteral("gold"),
      QStringLiteral("bronze"),           QStringLiteral("silver"),
      QStringLiteral("rare_silver"),      QStringLiteral("rare_bronze"),
      QStringLiteral("squad_foundations")};
  if (cutoutKeys.contains(k)) return true;
  if (containsAny(k, {"hero", "icon"})) return true;
  // Other colours go by file size: 20480 bytes is still a cut-out, 20481 fills the card, and so
  // does a card without face data.
  if (!faceData) return false;
  return faceData->size() <= kFaceCutoutMaxBytes;
}

CardTextPalette textPalette(const QString& color, bool reviewPlaceholderMode) {
  if (reviewPlaceholderMode) return {rgb(0.98, 0.91, 0.72), rgb(0, 0, 0, 0.9)};
  const QColor dark = rgb(0.08, 0.10, 0.15);
  const QColor cream = rgb(0.95, 0.85, 0.60);
  const QString k = normalizedColorKey(color);
  if (k.contains(QLatin1String("winter"))) return {rgb(1, 1, 1), rgb(0, 0, 0, 0.72)};
  // Tested before "totw" and "gold", so "totw_silver" gets dark text, while "totw_gold" falls to
  // the "totw" rule and gets cream.
  if (containsAny(k, {"silver", "icon", "white", "ice", "platinum", "chrome"})) {
    return {dark, rgb(1, 1, 1, 0.55)};
  }
  if (k.contains(QLatin1String("totw"))) return {cream, rgb(0, 0, 0, 0.65)};
  if (containsAny(k, {"bronze", "gold"})) return {dark, rgb(1, 1, 1, 0.45)};
  return {cream, rgb(0, 0, 0, 0.65)};
}

// "Rare Sliver" becomes "rare_silver" and "Prime Icons" becomes "prime_icon".
QString rarityImageKey(const QString& color) {
  QString key = normalizedColorKey(color);
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  key.replace(QLatin1String("icons"), QLatin1String("icon"));
  key.replace(QLatin1String("sliver"), QLatin1String("silver"));
  return key;
}

std::vector<StatInfo> statList(const PlayerFaceItem& item) {
  return {{QStringLiteral("pac"), QStringLiteral("PAC"), item.pac},
          {QStringLiteral("sho"), QStringLiteral("SHO"), item.sho},
          {QStringLiteral("pas"), QStringLiteral("PAS"), item.pas},
          {QStringLiteral("dri"), QStringLiteral("DRI"), item.dri},
          {QStringLiteral("def"), QStringLiteral("DEF"), item.def},
          {QStringLiteral("phy"), QStringLiteral("PHY"), item.phy}};
}

// Club 241 gives the id "club-241" and the file "c_241" in "clubs". The kind in the id keeps a
// club and a nation of the same number apart.
std::vector<BadgeInfo> badgeList(const PlayerFaceItem& item) {
  std::vector<BadgeInfo> badges;
  const auto add = [&badges](const std::optional<std::int64_t>& id, const char* kind,
                             const char* prefix, const char* folder) {
    if (!id) return;
    const QString number = QString::number(*id);
    badges.push_back({QLatin1String(kind) + QLatin1Char('-') + number,
                      QLatin1String(prefix) + number, QLatin1String(folder)});
  };
  add(item.clubId, "club", "c_", "clubs");
  add(item.leagueId, "league", "l_", "leagues");
  add(item.nationId, "nation", "n_", "nations");
  return badges;
}

QStringList alternativeFaceNames(const PlayerFaceItem& item) {
  QStringList names;
  for (const QString& candidate : {item.baseId.value_or(QString()), item.id}) {
    const QString name = trimmedText(candidate);
    // With card id "7", base id " 12 " and id "12", the result is just "12": the trim comes first,
    // so the repeat is seen.
    if (name.isEmpty() || name == item.cardId || names.contains(name)) continue;
    names.append(name);
  }
  return names;
}

// An example is "7|12|false|true|1"; a missing base id leaves its field empty. The last field
// tells only whether image data is present, so swapping one picture for another keeps the key.
QString faceLoadKey(const PlayerFaceItem& item, bool hidePlayerFaces, bool reviewPlaceholderMode,
                    bool hasFaceImageData) {
  const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
  return item.cardId + QLatin1Char('|') + item.baseId.value_or(QString()) + QLatin1Char('|') +
         flag(hidePlayerFaces) + QLatin1Char('|') + flag(reviewPlaceholderMode) + QLatin1Char('|') +
         (hasFaceImageData ? QLatin1Char('1') : QLatin1Char('0'));
}

QString backgroundLoadKey(const PlayerFaceItem& item, bool reviewPlaceholderMode) {
  return item.color + QLatin1Char('|') +
         (reviewPlaceholderMode ? QStringLiteral("true") : QStringLiteral("false"));
}

QString cardNumberText(const std::optional<std::int64_t>& value) {
  return value ? QString::number(*value) : QStringLiteral("--");
}

// A rating of 105 fails the range check and shows as "--", while 0 shows as "0".
QString cardRatingText(const std::optional<std::int64_t>& rating) {
  return cardNumberText(rating ? ratingInRange(*rating) : std::nullopt);
}

QString cardPositionText(const QString& position) {
  return position.isEmpty() ? QStringLiteral("--") : position;
}

}  // namespace ostrel
