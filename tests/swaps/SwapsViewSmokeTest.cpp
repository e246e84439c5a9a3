#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>

#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "players/PlayerLookup.h"
#include "support/QmlSmoke.h"
#include "support/ScriptedRandom.h"
#include "support/WindowWaits.h"
#include "swaps/SwapsViewModel.h"

namespace ostrel::testing {
namespace {

game::SwapDefinition swap(const char* id, const char* name, const char* theme) {
  game::SwapDefinition definition;
  definition.set_id(id);
  definition.set_name(name);
  definition.set_theme_color(theme);
  return definition;
}

void require(game::SwapDefinition& definition, const char* cardId, int count) {
  game::SwapCardRequirement* card = definition.add_required_cards();
  card->set_card_id(cardId);
  card->set_count(count);
}

// A ready swap paying coins, XP and a player; one missing five cards for packs, with a colour
// that does not parse; one without requirements paying only XP; one whose name is markup.
std::vector<game::SwapDefinition> fixtureSwaps() {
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

PlayerLookup fixtureLookup() {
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

enum class Load { Fixture, Pending, Failing, Empty };

// The swaps screen over the real view model with fixture replies, in a phone window and in
// regular windows below and above 740 points, with the bundle's art or without any.
class SwapsViewSmokeTest : public ::testing::Test {
protected:
  ~SwapsViewSmokeTest() override { BundleIcons::cache() = nullptr; }

  std::unique_ptr<SwapsViewModel> makeModel(Load load) {
    // Settings of its own: no case restores the list that an earlier one cached.
    modelSettings_.push_back(std::make_unique<Settings>(
        dir_.filePath(QStringLiteral("model%1.ini").arg(modelSettings_.size()))));
    Settings* settings = modelSettings_.back().get();
    settings->setValue(QString(GameSettingsKey::authUsername), QStringLiteral("smoke.player"));
    SwapsViewModel::Environment environment;
    environment.settings = settings;
    environment.random = &random_;
    environment.getSwaps = [this, load]() -> QCoro::Task<std::vector<game::SwapDefinition>> {
      if (load == Load::Pending) co_await qCoro(&gate_, &QTimer::timeout);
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
    environment.applySwap = [](QString) -> QCoro::Task<game::ApplySwapResponse> {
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

  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // Loads the screen and takes its picture once `ready` (QML over `model` and `view`) holds;
  // `setUp` runs on the model once the list is there.
  QmlSmokeResult show(const QString& name, SwapsViewModel* model, QSize size, const char* ready,
                      const char* setUp = "") {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    options.readyProperty = QStringLiteral("ready");
    const QByteArray source = QByteArray(
                                  "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Swaps\n"
                                  "Item {\n  id: root\n  property QtObject model\n"
                                  "  property bool ready: ") +
                              ready +
                              "\n"
                              "  Binding { target: WindowMetrics; property: 'window'; value: "
                              "Window.window }\n"
                              "  Component.onCompleted: Motion.reduceMotion = true\n"
                              "  Connections {\n    target: root.model\n"
                              "    function onFilteredSwapsChanged() {\n"
                              "      if (!root.didSetUp && model.contentState === 'list') {\n"
                              "        root.didSetUp = true; Qt.callLater(() => { " +
                              setUp +
                              " })\n      }\n    }\n  }\n"
                              "  property bool didSetUp: false\n"
                              "  SwapsView { id: view; anchors.fill: parent; model: root.model }\n"
                              "}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  QTemporaryDir dir_;
  QTemporaryDir emptyBundle_;
  Settings settings_{dir_.filePath("settings.ini")};
  ScriptedRandom random_{QByteArray(256, '\x5a')};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, settings_};
  BundleImageCache noImages_{missingBundle_, settings_, noPlaceholders_};
  std::vector<std::unique_ptr<Settings>> modelSettings_;
  QTimer gate_;
};

TEST_F(SwapsViewSmokeTest, ListAndTwoPanesAtEachWidthWithAndWithoutTheArt) {
  struct Case {
    const char* name;
    QSize size;
    bool art;
    bool twoPanes;
  };
  const Case cases[] = {
      {"swaps_list_phone", {390, 844}, true, false},
      {"swaps_list_phone_no_art", {390, 844}, false, false},
      {"swaps_list_regular_720", {720, 1024}, true, false},
      {"swaps_two_panes_1024", {1024, 1366}, true, true},
      {"swaps_two_panes_1024_no_art", {1024, 1366}, false, true},
      {"swaps_two_panes_1400", {1400, 1024}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useArt(c.art);
    std::unique_ptr<SwapsViewModel> model = makeModel(Load::Fixture);
    const auto result = show(QString::fromLatin1(c.name), model.get(), c.size,
                             "model.contentState === 'list' && didSetUp");
    EXPECT_QML_SMOKE_OK(result);
    EXPECT_EQ(model->isWideLayout(), c.twoPanes);
  }
}

TEST_F(SwapsViewSmokeTest, LoadingErrorAndEmptyTexts) {
  struct Case {
    const char* name;
    Load load;
    const char* filter;
    const char* state;
  };
  const Case cases[] = {
      {"swaps_loading", Load::Pending, "all", "loading"},
      {"swaps_error", Load::Failing, "all", "error"},
      {"swaps_empty", Load::Empty, "all", "empty"},
      {"swaps_none_ready", Load::Fixture, "ready", "list"},
  };
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      useArt(true);
      std::unique_ptr<SwapsViewModel> model = makeModel(c.load);
      model->setSelectedFilter(QString::fromLatin1(c.filter));
      const QString name = QString::fromLatin1(c.name) + (size.width() > 700 ? "_wide" : "_phone");
      const auto result =
          show(name, model.get(), size,
               (QByteArray("model.contentState === '") + c.state + "'").constData());
      EXPECT_QML_SMOKE_OK(result);
      if (c.load == Load::Pending) {
        gate_.start(0);
        EXPECT_TRUE(waitUntil([&] { return !model->isLoading(); }));
      }
    }
  }
}

TEST_F(SwapsViewSmokeTest, SheetsAndClaimOverlay) {
  struct Case {
    const char* name;
    QSize size;
    bool art;
    const char* setUp;
    const char* ready;
  };
  const Case cases[] = {
      {"swaps_required_sheet_phone",
       {390, 844},
       true,
       "model.selectSwap('golden'); model.addSelectedMissingToWishlist()",
       "model.selectedSwap !== undefined && model.requiredSheetFeedback !== undefined"},
      {"swaps_required_sheet_wide",
       {1024, 1366},
       false,
       "model.selectSwap('starter')",
       "model.selectedSwap !== undefined"},
      {"swaps_rewards_sheet_phone",
       {390, 844},
       true,
       "model.showRewards('starter')",
       "model.selectedRewardSwap !== undefined"},
      {"swaps_rewards_sheet_packs_wide",
       {1024, 1366},
       true,
       "model.showRewards('golden')",
       "model.selectedRewardSwap !== undefined"},
      {"swaps_claim_overlay_phone",
       {390, 844},
       true,
       "model.applySwap('starter')",
       "model.rewardClaim !== undefined && model.applyingSwapId === undefined"},
      {"swaps_claim_overlay_wide_no_art",
       {1400, 1024},
       false,
       "model.applySwap('starter')",
       "model.rewardClaim !== undefined && model.applyingSwapId === undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useArt(c.art);
    std::unique_ptr<SwapsViewModel> model = makeModel(Load::Fixture);
    const auto result = show(QString::fromLatin1(c.name), model.get(), c.size, c.ready, c.setUp);
    EXPECT_QML_SMOKE_OK(result);
  }
}

}  // namespace
}  // namespace ostrel::testing
