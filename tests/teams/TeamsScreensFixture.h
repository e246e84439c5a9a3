/*
 * Gives a test what the squad screens need without a network: a team store, settings and a clock
 * of its own, and service callbacks, some of which read the fixture's members. The constructor
 * builds the card records and the owned list in one loop, then the lookup, then the store on top
 * of settings, clock and folder. services() wires the callbacks, and makeList() hands them with
 * the store to a list view model. That model points back into the fixture, so it must be destroyed
 * before the fixture is.
 */
#pragma once

#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/GRPCLoginService.h"
#include "platform/Clock.h"
#include "platform/DeviceModel.h"
#include "platform/Settings.h"
#include "players/PlayerLookup.h"
#include "players/PlayerRecord.h"
#include "teams/MyTeamListViewModel.h"
#include "teams/MyTeamStore.h"
#include "teams/TeamsServices.h"

namespace ostrel::testing {

// Thirty owned cards that fill every place of a 4-3-3 and more, a store in a folder of its own,
// a virtual clock, and services that answer at once (or fail when `offline`).
class TeamsScreensFixture {
public:
  static constexpr const char* kPositions[] = {"GK", "LB", "CB", "CB", "RB", "CM",
                                               "CM", "CM", "LW", "ST", "RW"};

  TeamsScreensFixture() {
    std::vector<PlayerRecord> records;
    for (int n = 0; n < 30; ++n) {
      PlayerRecord record;
      record.id = "card" + std::to_string(n);
      record.name = "Player_" + std::to_string(n);
      record.color = n % 3 == 0 ? "rare_gold" : "gold";
      // Thirty cards over eleven places give the first eight places three cards each and the last
      // three two each.
      record.position = kPositions[n % 11];
      // Ratings run from 70 to 89 and then wrap: card 19 has 89 and card 20 has 70 again.
      record.rating = 70 + n % 20;
      record.pac = 80;
      record.sho = 70;
      record.pas = 75;
      record.dri = 78;
      record.def = 50;
      record.phy = 66;
      records.push_back(std::move(record));
      owned_.push_back({QStringLiteral("card%1").arg(n), 1});
    }
    lookup_ = buildPlayerLookup(PlayerList(std::move(records)));
    settings_.setValue(QStringLiteral("current_username"), QStringLiteral("tester@example.com"));
    MyTeamStore::Environment storeEnvironment;
    storeEnvironment.settings = &settings_;
    storeEnvironment.clock = &clock_;
    storeEnvironment.directory = dir_.path();
    store_ = std::make_unique<MyTeamStore>(storeEnvironment);
  }

  TeamsServices services() {
    TeamsServices services;
    services.clock = &clock_;
    services.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      // The flag is read when the task runs, so a test can flip it after the services have been
      // handed out.
      if (offline) throw std::runtime_error("offline");
      std::vector<CardCount> copy = owned_;
      co_return copy;
    };
    services.loadOwnedCardIdsFile = []() -> QCoro::Task<QSet<QString>> { co_return {}; };
    services.collectionOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
    services.replaceOwnedCards = [](std::vector<CardCount>, PlayerLookup) -> QCoro::Task<void> {
      co_return;
    };
    // A copy: the task's return moves what it is given.
    services.loadPlayerLookup = [this]() -> QCoro::Task<PlayerLookup> {
      PlayerLookup copy = lookup_;
      co_return copy;
    };
    services.cachedImage = [](QString) -> QCoro::Task<std::optional<QByteArray>> {
      co_return std::nullopt;
    };
    services.loadSmallCardImage = [](QString) -> QCoro::Task<QByteArray> {
      throw std::runtime_error("no image");
      // Not reached, but it makes the lambda a coroutine, so the exception is kept in the task and
      // raised where that is awaited.
      co_return {};
    };
    return services;
  }

  std::unique_ptr<MyTeamListViewModel> makeList(bool tablet) {
    MyTeamListViewModel::Environment environment;
    environment.store = store_.get();
    environment.services = services();
    environment.device.idiom = tablet ? DeviceIdiom::Pad : DeviceIdiom::Phone;
    MyTeamListViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closeCount; };
    return std::make_unique<MyTeamListViewModel>(std::move(environment), std::move(callbacks));
  }

  bool offline = false;
  int closeCount = 0;
  // Declared before settings_, whose initialiser asks it for a file path. store_ comes last and so
  // is destroyed first, while the settings and clock it was given still exist.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  VirtualClock clock_;
  PlayerLookup lookup_;
  std::vector<CardCount> owned_;
  std::unique_ptr<MyTeamStore> store_;
};

}  // namespace ostrel::testing
