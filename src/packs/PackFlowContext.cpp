#include "packs/PackFlowContext.h"

#include "packs/PackGameEvents.h"
#include "platform/AppError.h"
#include "players/CacheSealingKey.h"

namespace ostrel {

std::unique_ptr<NewCardCache> makePackOwnedCardCache(const PackFlowEnvironment& env) {
  return env.settings && env.sealingKey
             ? std::make_unique<NewCardCache>(*env.settings, *env.sealingKey)
             : std::make_unique<NewCardCache>();
}

void reportPackFlowEvent(GamesGRPCService& games, const AccountScope& account,
                         QLatin1StringView type, std::int64_t amount) {
  if (!account.isCurrent()) return;
  reportPackGameEvent(games, account.sessionToken(), account.authUsername(), account.displayName(),
                      type, amount);
}

QStringList packCardIds(const google::protobuf::RepeatedPtrField<std::string>& ids) {
  QStringList list;
  for (const std::string& id : ids) list.append(QString::fromStdString(id));
  return list;
}

std::vector<std::int32_t> packCardRatings(
    const google::protobuf::RepeatedField<std::int32_t>& ratings) {
  return {ratings.begin(), ratings.end()};
}

}  // namespace ostrel
