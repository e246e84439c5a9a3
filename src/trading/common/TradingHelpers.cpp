/*
 * Keeps per-user trading lists in the settings and prepares names, packs and cards for the trading
 * screens. The wishlist is replaced whole, while the two record functions read the stored list,
 * move the new entry to the front, cut it and write it back. The partner names sit in a second map
 * that is rebuilt from the kept ids at each recording. Sorting by text goes through
 * tradingTextLess, so canonically equal spellings rank the same.
 */
#include "trading/common/TradingHelpers.h"

#include <QSet>
#include <algorithm>

#include "platform/NumberRanges.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"
#include "players/TextHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {

namespace {

QString storeKey(QLatin1StringView prefix, const QString& user) {
  return perUserDefaultsKey(prefix, user);
}

// Code-point order: QString compares UTF-16 units, which differs above the BMP.
bool codePointLess(const QString& a, const QString& b) {
  // U+1F600 is held as D83D DE00, so by UTF-16 units it would sort before U+FF5E; as whole code
  // points it sorts after it.
  const QList<uint> x = a.toUcs4();
  const QList<uint> y = b.toUcs4();
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace

QString perUserDefaultsKey(QLatin1StringView prefix, const QString& user) {
  return QString(prefix) +
         perUserNamePart(user.isEmpty() ? std::nullopt : std::optional<QString>(user));
}

QStringList readStoredStringList(const Settings& settings, const QString& key) {
  if (!settings.contains(key)) return {};
  return settings.stringListValue(key).value_or(QStringList());
}

QStringList loadLocalWishlist(const Settings& settings, const QString& user) {
  return readStoredStringList(settings, storeKey(TradingKeys::wishlistPrefix, user));
}

void saveLocalWishlist(Settings& settings, const QStringList& cardIds, const QString& user) {
  QStringList unique;
  QSet<QString> seen;
  for (const QString& id : cardIds) {
    // Duplicates are found by the NFC form, but the id is stored as it was given: "é" as one code
    // point and as "e" plus an accent count as one id, and the first spelling stays.
    const QString normalized = id.normalized(QString::NormalizationForm_C);
    if (seen.contains(normalized)) continue;
    seen.insert(normalized);
    unique.append(id);
  }
  // No two entries left share an NFC form, so the saved order does not depend on the order of the
  // input.
  std::stable_sort(unique.begin(), unique.end(), tradingTextLess);
  const QString key = storeKey(TradingKeys::wishlistPrefix, user);
  // The user's own list: a value of another type is kept for a look rather than overwritten.
  if (settings.contains(key) && !settings.stringListValue(key)) {
    copyAside(settings, key, PlayersKeys::unreadableSuffix);
  }
  settings.setValue(key, unique);
}

QStringList loadRecentTradePartners(const Settings& settings, const QString& user) {
  return readStoredStringList(settings, storeKey(TradingKeys::recentTradesPrefix, user));
}

QHash<QString, QString> loadRecentTradePartnerNames(const Settings& settings, const QString& user) {
  const QString key = storeKey(TradingKeys::recentTradeNamesPrefix, user);
  QHash<QString, QString> names;
  if (!settings.contains(key)) return names;
  const QVariantMap stored = settings.dictionaryValue(key).value_or(QVariantMap());
  for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
    // An entry that holds no text is passed over alone; the other names in the map still count.
    if (entry.value().typeId() == QMetaType::QString) names.insert(entry.key(), entry->toString());
  }
  return names;
}

void recordRecentTradePartner(Settings& settings, const QString& partner, const QString& user,
                              int limit, const QString& partnerDisplayName) {
  const QString trimmed = trimmedText(partner);
  if (trimmed.isEmpty()) return;
  const QString key = storeKey(TradingKeys::recentTradesPrefix, user);
  const auto same = [](const QString& a, const QString& b) {
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
  };
  QStringList kept;
  for (const QString& entry : readStoredStringList(settings, key)) {
    // Dropping the partner's old entry lets the prepend below move it to the front instead of
    // listing it twice: A, B, C with partner C becomes C, A, B, and a limit of 2 then leaves C, A.
    if (same(entry, trimmed) || same(entry, user)) continue;
    kept.append(entry);
  }
  kept.prepend(trimmed);
  // A negative limit means no cut.
  if (limit >= 0 && kept.size() > limit) kept = kept.mid(0, limit);
  settings.setValue(key, kept);

  // The names follow the list: one per kept id, so they are bounded as the list is.
  const QHash<QString, QString> known = loadRecentTradePartnerNames(settings, user);
  QVariantMap names;
  for (const QString& id : kept) {
    const auto found = known.constFind(id);
    // A kept id with no known name gets no entry, so a reader of the map must expect gaps.
    if (found != known.cend()) names.insert(id, *found);
  }
  const QString name = trimmedText(partnerDisplayName);
  // This comes after the old names were carried over, so a fresh name replaces the one known
  // before.
  if (!name.isEmpty()) names.insert(trimmed, cappedName(name, kMaxShownNameLength));
  settings.setValue(storeKey(TradingKeys::recentTradeNamesPrefix, user), names);
}

QSet<QString> loadFinishedTradeRooms(const Settings& settings, const QString& user) {
  const QStringList stored =
      readStoredStringList(settings, storeKey(TradingKeys::finishedTradeRoomsPrefix, user));
  // The set is for membership tests; the newest-first order stays only in the stored list.
  return QSet<QString>(stored.begin(), stored.end());
}

void recordFinishedTradeRoom(Settings& settings, const QString& roomId, const QString& user,
                             int limit) {
  if (roomId.isEmpty()) return;
  const QString key = storeKey(TradingKeys::finishedTradeRoomsPrefix, user);
  QStringList kept = readStoredStringList(settings, key);
  // Recording the newest room again leaves the settings unwritten.
  if (!kept.isEmpty() && kept.first() == roomId) return;
  // Without this removal a room recorded earlier would take two places of the limit.
  kept.removeAll(roomId);
  kept.prepend(roomId);
  if (limit >= 0 && kept.size() > limit) kept = kept.mid(0, limit);
  settings.setValue(key, kept);
}

void forgetFinishedTradeRooms(Settings& settings, const QString& user) {
  settings.remove(storeKey(TradingKeys::finishedTradeRoomsPrefix, user));
}

QString cappedName(QString name, qsizetype maxLength) {
  if (name.size() <= maxLength) return name;
  // A negative length counts as 0, which leaves just the ellipsis.
  qsizetype cut = std::max<qsizetype>(maxLength, 0);
  // A cut between the halves of a pair would leave a broken character. With "abc" and an emoji of
  // two units and a maxLength of 4, unit 3 is a high surrogate, so the cut moves back to 3 and
  // gives "abc…".
  if (cut > 0 && name.at(cut - 1).isHighSurrogate()) --cut;
  name.truncate(cut);
  return name + QChar(0x2026);
}

QString shownTraderName(const QString& displayName, const QString& userId) {
  // The display name is tried first; one that looks like an e-mail address is passed over just as
  // a blank one is, and the id must pass the same test.
  for (const QString& candidate : {displayName, userId}) {
    const QString trimmed = trimmedText(candidate);
    if (!trimmed.isEmpty() && !looksLikeEmailAddress(trimmed)) return trimmed;
  }
  return QString(TradingKeys::fallbackTraderName);
}

QString inviteCounterpartName(const trading::Invite& invite, bool outgoing) {
  if (outgoing)
    return shownTraderName(QString::fromStdString(invite.to_display_name()),
                           QString::fromStdString(invite.to_user_id()));
  return shownTraderName(QString::fromStdString(invite.from_display_name()),
                         QString::fromStdString(invite.from_user_id()));
}

QString tradingHeroResolvedName(const std::optional<QString>& displayName) {
  const QString trimmed = displayName ? trimmedText(*displayName) : QString();
  return trimmed.isEmpty() ? QString(TradingKeys::heroFallbackName) : trimmed;
}

QString loadOwnBadgeEmoji(const Settings& settings) {
  return settings.stringValue(signedInUserKey(settings, TradingKeys::badgeEmojiPrefix))
      .value_or(QString());
}

void saveOwnBadgeEmoji(Settings& settings, const QString& emoji) {
  settings.setValue(signedInUserKey(settings, TradingKeys::badgeEmojiPrefix), emoji);
}

std::optional<TradingOwnedPackGroup> makeTradingOwnedPackGroup(
    const std::vector<game::OwnedPack>& ownedPacks) {
  if (ownedPacks.empty()) return std::nullopt;
  TradingOwnedPackGroup group;
  for (const game::OwnedPack& pack : ownedPacks) {
    // An entry that fails the check adds nothing, and the sum must pass the same check, so
    // quantities 2, 0 and 3 give 5 while a list of zeros gives no group.
    if (countInRange(pack.quantity())) group.count += pack.quantity();
  }
  if (!countInRange(group.count)) return std::nullopt;  // nothing to offer
  // Only the first entry supplies the id, name and image, so the caller must pass packs of a
  // single pack id.
  const game::PackSnapshot& snapshot = ownedPacks.front().pack();
  group.packId = QString::fromStdString(snapshot.pack_id());
  group.name = snapshot.name().empty() ? group.packId : QString::fromStdString(snapshot.name());
  if (!snapshot.image_url().empty()) group.imageUrl = QString::fromStdString(snapshot.image_url());
  return group;
}

bool tradingTextLess(const QString& a, const QString& b) {
  return codePointLess(a.normalized(QString::NormalizationForm_C),
                       b.normalized(QString::NormalizationForm_C));
}

void sortPlayersByRatingDescending(std::vector<PlayerRecord>& players) {
  std::stable_sort(players.begin(), players.end(),
                   [](const PlayerRecord& a, const PlayerRecord& b) {
                     // A missing rating counts as 0, so such players rank level with those rated 0
                     // and keep their order among them.
                     return a.rating.value_or(0) > b.rating.value_or(0);
                   });
}

void sortOwnedPackGroupsByName(std::vector<TradingOwnedPackGroup>& groups) {
  std::stable_sort(groups.begin(), groups.end(),
                   [](const TradingOwnedPackGroup& a, const TradingOwnedPackGroup& b) {
                     return tradingTextLess(a.name, b.name);
                   });
}

void sortPreparedOwnedCardsByRating(std::vector<PreparedOwnedCard>& cards) {
  std::stable_sort(cards.begin(), cards.end(),
                   [](const PreparedOwnedCard& a, const PreparedOwnedCard& b) {
                     // Equal ratings fall back to the id, which keeps the order the same whatever
                     // order the cards came in.
                     if (a.rating != b.rating) return a.rating > b.rating;
                     return tradingTextLess(a.id, b.id);
                   });
}

QString regionFlagEmoji(const char* region) {
  // The indicator symbols run from A at U+1F1E6 in alphabet order: for "GB", G is 6 further on at
  // U+1F1EC and B is 1 further on at U+1F1E7.
  const char32_t scalars[2] = {char32_t(0x1F1E6 + (region[0] - 'A')),
                               char32_t(0x1F1E6 + (region[1] - 'A'))};
  return QString::fromUcs4(scalars, 2);
}

}  // namespace ostrel
