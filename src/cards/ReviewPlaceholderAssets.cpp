/*
 * Picks placeholder pictures and names by hashing a prefixed text and taking the remainder, so
 * equal input gives equal output without anything being stored. Rarity pictures try a keyword
 * table before the hash. Picture names are computed by static functions and then looked up in the
 * bundle by `imageData` or `image`. `referenceDisplayName` reads the mode flag from the settings
 * and decides between made-up names and the reference tables.
 */
#include "cards/ReviewPlaceholderAssets.h"

#include <QFile>
#include <QImageReader>

#include "cards/CardsKeys.h"
#include "cards/ReferenceNameTables.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

constexpr std::uint64_t kStableHashStart = 1469598103934665603ULL;
constexpr std::uint64_t kStableHashPrime = 1099511628211ULL;

// "%02d"
QString twoDigits(std::uint64_t number) {
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The remainder is taken unsigned, before the cast, so the index lies between 0 and size - 1;
// `names` must not be empty. Adding, removing or reordering names changes which one an id gets.
QString pickedName(const QStringList& names, const QString& hashedText) {
  return names[static_cast<qsizetype>(stableNameHash(hashedText) %
                                      static_cast<std::uint64_t>(names.size()))];
}

struct RarityGroup {
  int number;
  QStringList contains;
};

// Order matters: the first group with a matching part wins, so a key holding both "gold" and
// "black" gets 1. Numbers start at 1 because `rarityImageName` uses 0 for "no match".
const std::vector<RarityGroup>& rarityGroups() {
  static const std::vector<RarityGroup> groups = {
      {1, {QStringLiteral("gold")}},
      {2,
       {QStringLiteral("silver"), QStringLiteral("white"), QStringLiteral("icon"),
        QStringLiteral("chrome"), QStringLiteral("platinum")}},
      {3, {QStringLiteral("black"), QStringLiteral("totw"), QStringLiteral("obsidian")}},
      {4,
       {QStringLiteral("green"), QStringLiteral("emerald"), QStringLiteral("foundation"),
        QStringLiteral("joga")}},
      {5,
       {QStringLiteral("purple"), QStringLiteral("blue"), QStringLiteral("toty"),
        QStringLiteral("ucl"), QStringLiteral("uwcl")}},
      {6,
       {QStringLiteral("red"), QStringLiteral("copper"), QStringLiteral("showdown"),
        QStringLiteral("flashback")}},
  };
  return groups;
}

}  // namespace

std::uint64_t stableNameHash(const QString& text) {
  std::uint64_t hash = kStableHashStart;
  for (const char byte : text.toUtf8()) {
    // The cast keeps bytes from 0x80 up at 128 to 255; where char is signed they would otherwise
    // widen to negative values and change the hash. The multiplication wraps modulo 2^64, which is
    // well defined for unsigned numbers.
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= kStableHashPrime;
  }
  return hash;
}

const ReviewPlaceholderAssets& ReviewPlaceholderAssets::shared() {
  static const ReviewPlaceholderAssets assets(AppBundle::main(), Settings::standard());
  return assets;
}

// Keeps references to both arguments, so they must outlive this object.
ReviewPlaceholderAssets::ReviewPlaceholderAssets(const AppBundle& bundle, Settings& settings)
    : bundle_(bundle), settings_(settings) {}

const QStringList& ReviewPlaceholderAssets::clubNames() {
  static const QStringList names = {
      QStringLiteral("Northbridge FC"),  QStringLiteral("Harbour City"),
      QStringLiteral("Ironvale United"), QStringLiteral("Greenwick Athletic"),
      QStringLiteral("Metro Vale"),      QStringLiteral("Stoneford Town")};
  return names;
}

const QStringList& ReviewPlaceholderAssets::leagueNames() {
  static const QStringList names = {
      QStringLiteral("Premier Circuit"), QStringLiteral("Continental Shield"),
      QStringLiteral("Elite Division"),  QStringLiteral("National Series"),
      QStringLiteral("World Challenge"), QStringLiteral("Champions Path")};
  return names;
}

const QStringList& ReviewPlaceholderAssets::rarityNames() {
  static const QStringList names = {QStringLiteral("Auric"),    QStringLiteral("Sterling"),
                                    QStringLiteral("Obsidian"), QStringLiteral("Verdant"),
                                    QStringLiteral("Violet"),   QStringLiteral("Copper")};
  return names;
}

// An odd hash gives the female outline, an even one the male. The "player:" prefix is part of the
// hashed text, so altering it would change existing choices.
QString ReviewPlaceholderAssets::faceImageName(const QString& name) {
  return stableNameHash(QStringLiteral("player:") + name) % 2 == 1
             ? QStringLiteral("review_player_outline_female")
             : QStringLiteral("review_player_outline_male");
}

QString ReviewPlaceholderAssets::cardImageName(const QString& name) {
  return stableNameHash(QStringLiteral("card:") + name) % 2 == 1
             ? QStringLiteral("review_card_placeholder_female")
             : QStringLiteral("review_card_placeholder_male");
}

QString ReviewPlaceholderAssets::rarityImageName(const QString& key) {
  // Normalizing comes before both matching and hashing, so case, outer blanks and spaces versus
  // underscores make no difference: " Gold Rare " becomes "gold_rare" and gives
  // "review_rarity_01".
  const QString normalized = key.trimmed().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
  std::uint64_t number = 0;
  for (const RarityGroup& group : rarityGroups()) {
    for (const QString& part : group.contains) {
      if (normalized.contains(part)) {
        number = static_cast<std::uint64_t>(group.number);
        break;
      }
    }
    // The inner break leaves only the loop over the parts; this one stops later groups from
    // overwriting the match.
    if (number != 0) break;
  }
  // A key without a known part still gets a fixed number from 1 to 6.
  if (number == 0) number = stableNameHash(QStringLiteral("rarity:") + normalized) % 6 + 1;
  return QStringLiteral("review_rarity_") + twoDigits(number);
}

std::optional<QString> ReviewPlaceholderAssets::badgeImageName(
    const QString& fileName, const std::optional<QString>& folder) {
  const QString kind = folder.value_or(QString()).trimmed().toLower();
  QString prefix;
  QString word;
  if (kind == kClubBadgesFolder) {
    prefix = QStringLiteral("c_");
    word = QStringLiteral("club");
  } else if (kind == kLeagueBadgesFolder) {
    prefix = QStringLiteral("l_");
    word = QStringLiteral("league");
  } else {
    return std::nullopt;
  }
  // Suffix and prefix are dropped so that "c_12.png", "c_12" and "12" hash alike, for clubs as
  // "clubs:12". The prefix is cut after trimming, as it is only looked for at the very start.
  QString name = QString(fileName).remove(QStringLiteral(".png")).trimmed();
  if (name.startsWith(prefix)) name.remove(0, prefix.size());
  const std::uint64_t hash = stableNameHash(kind + QLatin1Char(':') + name);
  return QStringLiteral("review_") + word + QLatin1Char('_') + twoDigits(hash % 6 + 1);
}

// The placeholder folder is asked first, so its picture wins over one of the same name at the top
// level.
std::optional<QString> ReviewPlaceholderAssets::locate(const QString& name) const {
  const QString extension = QStringLiteral("png");
  if (auto found = bundle_.path(name, extension, subdirectory)) return found;
  return bundle_.path(name, extension);
}

std::optional<QByteArray> ReviewPlaceholderAssets::imageData(const QString& name) const {
  const std::optional<QString> path = locate(name);
  if (!path) return std::nullopt;
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  // `readAll` can return part of the data when reading fails, so the error state decides whether
  // the bytes count. An empty file that reads without error gives empty bytes, not "no value".
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

std::optional<QImage> ReviewPlaceholderAssets::image(const QString& name) const {
  const std::optional<QString> path = locate(name);
  if (!path) return std::nullopt;
  QImageReader reader(*path);
  // Applies an orientation stored in the picture's metadata, which the reader ignores by default.
  reader.setAutoTransform(true);
  QImage decoded = reader.read();
  if (decoded.isNull()) return std::nullopt;
  return decoded;
}

QString ReviewPlaceholderAssets::placeholderRarityName(const QString& name) {
  return pickedName(rarityNames(), QStringLiteral("rarity-name:") + name);
}

QString ReviewPlaceholderAssets::placeholderLeagueName(std::int64_t id) {
  return pickedName(leagueNames(), QStringLiteral("league:") + QString::number(id));
}

QString ReviewPlaceholderAssets::placeholderClubName(std::int64_t id) {
  return pickedName(clubNames(), QStringLiteral("club:") + QString::number(id));
}

bool ReviewPlaceholderAssets::isReviewPlaceholderModeOn() const {
  return settings_.boolValue(kReviewPlaceholderModeKey).value_or(false);
}

// Checks the id before the kind, so a missing id or 0 gives "?" even for an unknown kind. Nation
// names come from the table whatever the mode.
QString ReviewPlaceholderAssets::referenceDisplayName(const QString& kind,
                                                      std::optional<std::int64_t> id) const {
  if (!id || *id < 1) return QStringLiteral("?");
  const QHash<std::int64_t, QString>* table = nullptr;
  if (kind == QLatin1String("nationId")) {
    table = &nationNamesById();
  } else if (kind == QLatin1String("leagueId")) {
    // Returns before the table is consulted, so ids the table doesn't know get a made-up name too.
    if (isReviewPlaceholderModeOn()) return placeholderLeagueName(*id);
    table = &leagueNamesById();
  } else if (kind == QLatin1String("clubId")) {
    if (isReviewPlaceholderModeOn()) return placeholderClubName(*id);
    table = &clubNamesById();
  }
  if (table) {
    if (const auto found = table->constFind(*id); found != table->constEnd()) return *found;
  }
  // Reached by an unknown kind, which leaves `table` null, and by an id its table lacks.
  return QString::number(*id);
}

}  // namespace ostrel
