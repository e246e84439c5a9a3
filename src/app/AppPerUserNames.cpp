/*
 * Builds the table of places where the app names data after an account: files in documents and in
 * caches, and settings keys. Each entry takes its prefix and suffix from the constants of the
 * module concerned, so a renamed file or key is followed here. A new file or key named after the
 * account needs its own entry, or a reader of this table will miss it.
 */
#include "app/AppPerUserNames.h"

#include "collection/CollectionKeys.h"
#include "h2h/GamesKeys.h"
#include "market/MyListingsTexts.h"
#include "menu/MenuKeys.h"
#include "players/PlayersKeys.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "swaps/SwapsKeys.h"
#include "teams/TeamsKeys.h"
#include "trading/common/TradingKeys.h"
#include "trading/room/TradeRoomEmojiPickerRules.h"

namespace ostrel {

std::vector<PerUserName> appPerUserNames() {
  using Place = PerUserName::Place;
  // The suffix is empty by default, which suits the plain settings keys.
  const auto name = [](Place place, QLatin1StringView prefix, QLatin1StringView suffix = {}) {
    return PerUserName{place, QString(prefix), QString(suffix)};
  };
  // The swaps prefix is listed twice, once as a cache file and once as a settings key. The
  // top-three entry adds its underscore here, because its constant does not bring one.
  return {
      name(Place::documents, PlayersKeys::ownedCardsFilePrefix, PlayersKeys::ownedCardsFileSuffix),
      name(Place::documents, MyListingsKeys::soldHistoryFilePrefix,
           MyListingsKeys::soldHistoryFileSuffix),
      name(Place::documents, TeamsKeys::teamsFilePrefix, TeamsKeys::teamsFileSuffix),
      name(Place::caches, CollectionKeys::cardsFilePrefix, CollectionKeys::fileSuffix),
      name(Place::caches, CollectionKeys::groupsFilePrefix, CollectionKeys::fileSuffix),
      name(Place::caches, CollectionKeys::imageIdsFilePrefix, CollectionKeys::fileSuffix),
      name(Place::caches, SbcScreenKeys::rewardCardsFilePrefix,
           SbcScreenKeys::rewardCardsFileSuffix),
      name(Place::caches, SwapsKeys::cachedSwapsPrefix, SwapsKeys::cacheFileSuffix),
      name(Place::settingsKey, SwapsKeys::cachedSwapsPrefix),
      name(Place::settingsKey, GamesKeys::keepyUppyBestPrefix),
      name(Place::settingsKey, TradingKeys::wishlistPrefix),
      name(Place::settingsKey, TradingKeys::recentTradesPrefix),
      name(Place::settingsKey, TradingKeys::recentTradeNamesPrefix),
      name(Place::settingsKey, TradingKeys::finishedTradeRoomsPrefix),
      name(Place::settingsKey, TradingKeys::badgeEmojiPrefix),
      name(Place::settingsKey, kTradingRecentEmojisPrefix),
      PerUserName{Place::settingsKey, QString(MainMenuKeys::myCardsTop3) + QLatin1Char('_'), {}},
      name(Place::settingsKeysEndingInPart, SbcScreenKeys::squadDraftPrefix,
           SbcScreenKeys::separator),
  };
}

}  // namespace ostrel
