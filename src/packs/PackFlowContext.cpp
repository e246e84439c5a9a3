/*
 * Holds the steps of the pack flows that do not depend on a screen's type: choosing the card
 * cache, reporting events, judging failures and copying replies. It keeps no state. A failed
 * request goes through `packRequestFailure` first, whose flag then decides whether
 * `readAgainAfterNoAnswer` does anything.
 */
#include "packs/PackFlowContext.h"

#include <algorithm>

#include "net/CallFailureText.h"
#include "net/GameClientKeys.h"
#include "packs/PackCardDisplay.h"
#include "packs/PackGameEvents.h"
#include "platform/AppError.h"
#include "players/CacheSealingKey.h"

namespace ostrel {

std::unique_ptr<NewCardCache> makePackOwnedCardCache(const PackFlowEnvironment& env) {
  // Settings without a key, or a key without settings, take the default cache.
  return env.settings && env.sealingKey
             ? std::make_unique<NewCardCache>(*env.settings, *env.sealingKey)
             : std::make_unique<NewCardCache>();
}

void reportPackFlowEvent(GamesGRPCService& games, const AccountScope& account,
                         QLatin1StringView type, std::int64_t amount) {
  if (!account.isCurrent()) return;
  reportPackGameEvent(games, account.sessionToken(), account.username(), account.displayName(),
                      type, amount);
}

void startOwnedIdsRecord(const PackFlowEnvironment::OwnedIdsRecord& record, QSet<QString> owned) {
  if (!record) return;
  QCoro::Task<void> recording = record(std::move(owned));  // runs on by itself
}

PackRequestFailure packRequestFailure(const std::exception& error) {
  return {failureText(error), isTransportFailure(error)};
}

bool readAgainAfterNoAnswer(const PackRequestFailure& failure, const AccountScope& account,
                            const std::function<void()>& onStats,
                            const std::function<void()>& onCollection) {
  // A refusal that the server did answer changes nothing on screen, so it triggers no reading
  // again.
  if (!failure.mayHaveGoneThrough || !account.isCurrent()) return false;
  if (onStats) onStats();
  if (onCollection) onCollection();
  return true;
}

QStringList packCardIds(const google::protobuf::RepeatedPtrField<std::string>& ids) {
  QStringList list;
  // Ids and ratings are cut at the same limit, so an index still means the same card in both.
  const int kept = std::min(ids.size(), static_cast<int>(kMaxOpenedCards));
  list.reserve(kept);
  for (int i = 0; i < kept; ++i) list.append(QString::fromStdString(ids.Get(i)));
  return list;
}

std::vector<std::int32_t> packCardRatings(
    const google::protobuf::RepeatedField<std::int32_t>& ratings) {
  const int kept = std::min(ratings.size(), static_cast<int>(kMaxOpenedCards));
  std::vector<std::int32_t> read;
  read.reserve(static_cast<std::size_t>(kept));
  for (int i = 0; i < kept; ++i) {
    // An out-of-range rating keeps its slot; skipping it would shift every later rating onto the
    // wrong card.
    read.push_back(openedCardRating(ratings[i]));
  }
  return read;
}

}  // namespace ostrel
