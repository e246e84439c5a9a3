#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "messages/trading.pb.h"
#include "platform/EmailAddresses.h"  // looksLikeEmailAddress
#include "players/PerUserNames.h"     // signedInUserKey
#include "players/PlayerRecord.h"

namespace ostrel {

class Settings;

// A wanted card and how many copies are wanted.
struct TradingWishlistItem {
  QString cardId;
  int desiredCount = 1;
  bool operator==(const TradingWishlistItem&) const = default;
};

// The settings key of a per-user list: `prefix` and the per-user part of `user` ("anonymous"
// for an empty one; a name of spaces is not empty). Pure.
QString perUserDefaultsKey(QLatin1StringView prefix, const QString& user);

// A stored list of texts; a missing key or a value of another type reads as empty.
QStringList readStoredStringList(const Settings& settings, const QString& key);

// The user's local wishlist, read and written under "wishlist_local_" + user part. The saved
// list holds each id once, ascending; an empty list is stored as an empty list.
QStringList loadLocalWishlist(const Settings& settings, const QString& user);
void saveLocalWishlist(Settings& settings, const QStringList& cardIds, const QString& user);

// The user's recent trade partners under "recent_trades_" + user part: newest first, each once,
// never the user, at most `limit`. A blank partner stores nothing. Their display names are kept
// beside the ids under "recent_trade_names_" + user part, for the listed ids only; a blank name
// keeps the one known before.
inline constexpr int kRecentTradePartnersLimit = 20;
QStringList loadRecentTradePartners(const Settings& settings, const QString& user);
void recordRecentTradePartner(Settings& settings, const QString& partner, const QString& user,
                              int limit = kRecentTradePartnersLimit,
                              const QString& partnerDisplayName = {});
// The kept display names by partner id; a stored value of another type reads as none.
QHash<QString, QString> loadRecentTradePartnerNames(const Settings& settings, const QString& user);

// The rooms whose trade the user saw end on this device (completed, or closed by a trader who
// left), under "finished_trade_rooms_" + user part: newest first, each once, at most `limit`.
// The server keeps an accepted invite "accepted" whatever became of its room.
inline constexpr int kFinishedTradeRoomsLimit = 1000;
QSet<QString> loadFinishedTradeRooms(const Settings& settings, const QString& user);
void recordFinishedTradeRoom(Settings& settings, const QString& roomId, const QString& user,
                             int limit = kFinishedTradeRoomsLimit);
void forgetFinishedTradeRooms(Settings& settings, const QString& user);

// At most `maxLength` UTF-16 units of a name, never half a surrogate pair, with "…" after a cut.
QString cappedName(QString name, qsizetype maxLength);
// How much of another player's name is kept or shown: more than a prompt's lines can show is
// never laid out.
inline constexpr qsizetype kMaxShownNameLength = 200;

// The first of the candidates, trimmed, that is neither empty nor e-mail-like; else "User".
QString shownTraderName(const QString& displayName, const QString& userId);

// The name shown for the other trader of an invite: the receiver of an outgoing one, the sender
// of an incoming one. Never an e-mail address.
QString inviteCounterpartName(const trading::Invite& invite, bool outgoing);

// The hub's hero name: the display name trimmed, "Trader" when absent or blank.
QString tradingHeroResolvedName(const std::optional<QString>& displayName);

// The signed-in account's badge, as the hub and its rooms show it; "" when none.
QString loadOwnBadgeEmoji(const Settings& settings);
void saveOwnBadgeEmoji(Settings& settings, const QString& emoji);

// One kind of owned pack, for the trade room (the store groups its saved packs differently).
struct TradingOwnedPackGroup {
  QString packId;
  QString name;  // the pack id when the name is empty
  std::optional<QString> imageUrl;
  std::int64_t count = 0;
  bool operator==(const TradingOwnedPackGroup&) const = default;
};

// The group of the owned packs that share one pack id; none for a list of no quantity (entries
// below 1 hold nothing).
std::optional<TradingOwnedPackGroup> makeTradingOwnedPackGroup(
    const std::vector<game::OwnedPack>& ownedPacks);

// The offer picker's entry for one owned card that can be offered.
struct PreparedOwnedCard {
  QString id;
  std::int64_t count = 0;
  QString name;
  QString nameSearchKey;
  QString idSearchKey;
  std::int64_t rating = 0;
  std::optional<QString> color;
};

// Stable sorts in place. Texts compare by the code points of their NFC forms.
void sortPlayersByRatingDescending(std::vector<PlayerRecord>& players);
void sortOwnedPackGroupsByName(std::vector<TradingOwnedPackGroup>& groups);
void sortPreparedOwnedCardsByRating(std::vector<PreparedOwnedCard>& cards);

// The flag emoji of a two-letter upper-case region code ("GB"): its two regional indicator
// symbols. Pure.
QString regionFlagEmoji(const char* region);

// The exact text order of the trading lists: NFC, then code points.
bool tradingTextLess(const QString& a, const QString& b);

}  // namespace ostrel
