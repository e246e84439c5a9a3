#pragma once

#include <qcoro/qcorosignal.h>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "players/OnceOnlyRequests.h"
#include "players/PlayerLookup.h"
#include "support/ScriptedRandom.h"
#include "swaps/SwapsCache.h"
#include "swaps/SwapsViewModel.h"

namespace ostrel::testing {

enum class Load { Fixture, Pending, Failing, Empty };

// What a held reply waits for.
class ReplyGate : public QObject {
  Q_OBJECT
public:
  void open() { Q_EMIT opened(); }
Q_SIGNALS:
  void opened();
};

inline game::SwapDefinition swap(const char* id, const char* name, const char* theme) {
  game::SwapDefinition definition;
  definition.set_id(id);
  definition.set_name(name);
  definition.set_theme_color(theme);
  return definition;
}

inline void require(game::SwapDefinition& definition, const char* cardId, int count) {
  game::SwapCardRequirement* card = definition.add_required_cards();
  card->set_card_id(cardId);
  card->set_count(count);
}

// A ready swap paying coins, XP and a player; one missing five cards for packs, with a colour
// that does not parse; one without requirements paying only XP; one whose name is markup.
inline std::vector<game::SwapDefinition> fixtureSwaps() {
  std::vector<game::SwapDefinition> swaps;
  game::SwapDefinition ready = swap("starter", "Starter Duplicates", "#1e90ff");
  ready.set_subtitle("Hand in two spare starters.");
  require(ready, "c1", 1);
  require(ready, "c3", 1);
  ready.mutable_rewards()->set_coins(1500);
  ready.mutable_rewards()->set_xp(250);
  game::SwapPlayerReward* player = ready.mutable_rewards()->add_players();
  player->set_card_id("c9");
  player->set_count(1);
  swaps.push_back(ready);

  game::SwapDefinition missing = swap("golden", "Golden Five Exchange", "zzzzzz");
  missing.set_required_count(5);
  for (const char* card : {"c1", "c2", "c3", "c4", "c5"}) require(missing, card, 1);
  for (const auto& [pack, count] : {std::pair{"gold_pack", 2}, std::pair{"rare_players", 1}}) {
    game::SwapPackReward* reward = missing.mutable_rewards()->add_packs();
    reward->set_pack_id(pack);
    reward->set_count(count);
  }
  swaps.push_back(missing);

  game::SwapDefinition bare = swap("bare", "Loyalty Bonus", "E0A030");
  bare.mutable_rewards()->set_xp(12000);
  swaps.push_back(bare);

  game::SwapDefinition hostile =
      swap("hostile", "<b>Bold</b> &amp; <img src=x> a name far too long for one line", "#abc");
  require(hostile, "c6", 2);
  hostile.mutable_rewards()->set_coins(999950000);
  swaps.push_back(hostile);
  return swaps;
}

inline PlayerLookup fixtureLookup() {
  std::vector<PlayerRecord> records;
  const char* colours[] = {"gold", "toty", "silver", "gold", "bronze",
                           "gold", "gold", "gold",   "toty"};
  for (int i = 1; i <= 9; ++i) {
    PlayerRecord record;
    record.id = "c" + std::to_string(i);
    record.name = "Player " + std::to_string(i);
    record.color = colours[i - 1];
    record.rating = 80 + i;
    record.position = i % 2 ? "ST" : "CM";
    records.push_back(record);
  }
  return buildPlayerLookup(PlayerList(std::move(records)));
}

// The view model over fixture replies: the swaps above (or none, a failure, or a reply that waits
// for `gate`), owned cards that make the first swap ready, the fixture lookup, and an apply that
// pays coins, XP, a pack and eight new cards. Each model has settings and a cache of its own, so
// that no model restores the list that an earlier one cached.
class SwapsViewFixture {
public:
  std::unique_ptr<SwapsViewModel> makeModel(Load load) {
    // Settings of its own: no case restores the list that an earlier one cached.
    settings_.push_back(std::make_unique<Settings>(
        dir_.filePath(QStringLiteral("model%1.ini").arg(settings_.size()))));
    Settings* settings = settings_.back().get();
    settings->setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("smoke.player"));
    caches_.push_back(std::make_unique<SwapsCache>(SwapsCache::Environment{
        settings, dir_.filePath(QStringLiteral("caches%1").arg(caches_.size()))}));
    SwapsViewModel::Environment environment;
    environment.settings = settings;
    environment.cache = caches_.back().get();
    environment.onceOnly = &onceOnly_;
    environment.random = &random_;
    environment.getSwaps = [this, load]() -> QCoro::Task<std::vector<game::SwapDefinition>> {
      ++swapLoads;
      if (load == Load::Pending) co_await qCoro(&gate, &ReplyGate::opened);
      if (load == Load::Failing) {
        throw AppError(QStringLiteral("game"), 14,
                       QStringLiteral("The game server is unreachable."));
      }
      if (load == Load::Empty) co_return {};
      co_return fixtureSwaps();
    };
    environment.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
      co_return std::vector<CardCount>{{QStringLiteral("c1"), 2},
                                       {QStringLiteral("c2"), 1},
                                       {QStringLiteral("c3"), 3},
                                       {QStringLiteral("c6"), 2}};
    };
    environment.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return fixtureLookup(); };
    environment.applySwap = [this](QString id) -> QCoro::Task<game::ApplySwapResponse> {
      applied.append(id);
      game::ApplySwapResponse reply;
      reply.set_ok(true);
      reply.set_coins_delta(1500);
      reply.set_xp_delta(250);
      reply.add_reward_packs()->set_pack_id("gold_pack");
      for (int i = 1; i <= 8; ++i) reply.add_new_card_ids("c" + std::to_string(i));
      co_return reply;
    };
    return std::make_unique<SwapsViewModel>(std::move(environment), SwapsViewModel::Callbacks{});
  }

  int swapLoads = 0;
  QStringList applied;
  // A reply that waits for it goes on at `open`.
  ReplyGate gate;
  void open() { gate.open(); }

private:
  QTemporaryDir dir_;
  ScriptedRandom random_{QByteArray(256, '\x5a')};
  std::vector<std::unique_ptr<Settings>> settings_;
  // A cache of its own too, for the same reason.
  std::vector<std::unique_ptr<SwapsCache>> caches_;
  OnceOnlyRequests onceOnly_;
};

}  // namespace ostrel::testing
