#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QLatin1StringView>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cards/CardImageLoader.h"
#include "net/GRPCLoginService.h"
#include "net/GamesGRPCService.h"
#include "packs/PackFlowEnvironment.h"
#include "platform/AppError.h"
#include "platform/CallOutcome.h"
#include "platform/Clock.h"
#include "platform/ServerLimits.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/NewCardCache.h"

namespace ostrel {

// The owned-card file of `env`: its settings and key when both are given, else the app's.
std::unique_ptr<NewCardCache> makePackOwnedCardCache(const PackFlowEnvironment& env);

// Sends a pack event for the leaderboards as the account of `account`, while it is signed in.
void reportPackFlowEvent(GamesGRPCService& games, const AccountScope& account,
                         QLatin1StringView type, std::int64_t amount);

// Hands the ids owned after an opening to `record` in a task that nobody awaits; an empty
// `record` does nothing.
void startOwnedIdsRecord(const PackFlowEnvironment::OwnedIdsRecord& record, QSet<QString> owned);

// The failure of a buy or an opening: its text, and whether it got no answer, so that it may
// have gone through and what the screen shows is read again before the text shows.
struct PackRequestFailure {
  QString text;
  bool mayHaveGoneThrough = false;
};

PackRequestFailure packRequestFailure(const std::exception& error);

// Whether a buy or an opening that failed got no answer while the account that sent it is still
// signed in. Then it may have gone through: the coins are read again (`onStats`) and the cards
// (`onCollection`, when given), and the caller reads its own lists again, before the failure
// shows.
bool readAgainAfterNoAnswer(const PackRequestFailure& failure, const AccountScope& account,
                            const std::function<void()>& onStats,
                            const std::function<void()>& onCollection);

// What a pack screen's flows need, shared by the screen and every flow it started, so that a
// flow can finish after the screen has gone. `model` is null from then on.
template <typename Environment, typename Screen>
struct PackFlowContext {
  PackFlowContext(Environment environment, PackFlowCallbacks flowCallbacks)
      : env(std::move(environment)),
        callbacks(std::move(flowCallbacks)),
        ownedCards(makePackOwnedCardCache(env)) {
    if (!env.getPacks && env.gameClient) {
      GRPCLoginService* client = env.gameClient;
      env.getPacks = [client] { return client->getPacks(); };
    }
  }

  Environment env;
  PackFlowCallbacks callbacks;
  std::unique_ptr<NewCardCache> ownedCards;
  QPointer<Screen> model;

  GRPCLoginService& game() const {
    return env.gameClient ? *env.gameClient : GRPCLoginService::shared();
  }
  GamesGRPCService& games() const {
    return env.gamesClient ? *env.gamesClient : GamesGRPCService::shared();
  }
  Clock& clock() const { return env.clock ? *env.clock : Clock::shared(); }
  Settings& settings() const { return env.settings ? *env.settings : Settings::standard(); }
  void call(const std::function<void()>& callback) const {
    if (callback) callback();
  }
  QCoro::Task<std::vector<game::OwnedPack>> fetchOwnedPacks() const {
    if (env.getOwnedPacks) return env.getOwnedPacks();
    return game().getOwnedPacks();
  }
  QCoro::Task<QByteArray> loadFace(const QString& cardId) const {
    if (env.loadFace) return env.loadFace(cardId);
    return CardImageLoader::shared().loadPlayerFace(cardId, {});
  }
  // The signed-in account, taken before a call's first await.
  AccountScope account() const { return AccountScope(settings(), &game()); }
  void reportEvent(const AccountScope& account, QLatin1StringView type, std::int64_t amount) const {
    reportPackFlowEvent(games(), account, type, amount);
  }
  // `readAgainAfterNoAnswer` with the screen's callbacks; the cards only with `cards`.
  bool readAgainAfterNoAnswer(const PackRequestFailure& failure, const AccountScope& account,
                              bool cards = true) const {
    return ostrel::readAgainAfterNoAnswer(
        failure, account, callbacks.onStatsNeedsRefresh,
        cards ? callbacks.onCollectionNeedsRefresh : std::function<void()>());
  }
};

// Awaits the task `start` returns; a throw becomes the outcome's failure text.
template <typename Start>
auto awaitPackCall(Start start) {
  return awaitCallOutcome<std::exception>(std::move(start), failureText);
}

// `awaitPackCall` for a buy or an opening.
template <typename Start>
auto awaitPackRequest(Start start) {
  return awaitCallOutcome<std::exception>(std::move(start), packRequestFailure);
}

// The most packs one opening asks for (the largest quantity offered).
inline constexpr std::size_t kMaxOpenQuantity = 15;
// The most cards one opening reply can bring: every later card of a longer reply is dropped,
// so that nothing (records, caches, face loads) grows with a hostile reply.
inline constexpr std::size_t kMaxOpenedCards = kMaxCardsPerPack * kMaxOpenQuantity;

// The card ids and ratings of a reply, in reply order, at most `kMaxOpenedCards` of each; a
// rating out of its range reads as `kNoCardRating`.
QStringList packCardIds(const google::protobuf::RepeatedPtrField<std::string>& ids);
std::vector<std::int32_t> packCardRatings(
    const google::protobuf::RepeatedField<std::int32_t>& ratings);

}  // namespace ostrel
