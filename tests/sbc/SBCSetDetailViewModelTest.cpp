/*
 * Checks the set detail screen's model and the chips that describe a squad's rewards, without a
 * server or a window. Sets are built in memory, handed to the model through the fixture and
 * replaced by setSet to stand for a reload, after which the texts, rows and builder are read back.
 * Time comes from a virtual clock, so expiry moves when a test advances it. The chip test needs no
 * model: it turns reward messages straight into chips and compares their texts.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QSignalSpy>

#include "platform/Clock.h"
#include "sbc/screens/SBCSetDetailViewModel.h"
#include "sbc/screens/SbcRewardPacks.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "sbc/screens/SbcSquadRewardRow.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The constraints ask for a single slot, which is enough for tests that open a builder but do not
// fill it. The display name derives from the id, so squad("a") is named "Squad a".
game::SbcSquadDefinition squad(const std::string& id, bool completed = false) {
  game::SbcSquadDefinition made;
  made.set_id(id);
  made.set_name("Squad " + id);
  made.set_user_completed(completed);
  made.set_constraints_json("{\"squad_size\": 1}");
  return made;
}

// The squads keep their order and repeated ids are not filtered here, which the repeated-id test
// relies on. The vector is taken by value so that its entries can be moved into the message.
game::SbcSetDefinition setOf(std::vector<game::SbcSquadDefinition> squads) {
  game::SbcSetDefinition set;
  set.set_id("set_x");
  set.set_name("Hero Set");
  for (auto& entry : squads) *set.add_squads() = std::move(entry);
  return set;
}

// Owns the one model under test together with the clock it points to. The callbacks write their
// names into a shared log instead of reaching other screens.
class SBCSetDetailViewModelTest : public ::testing::Test {
protected:
  // A second call replaces the model and destroys the former one, so a reference from an earlier
  // call must not be used afterwards. The screen and the builders it opens get the same clock.
  SBCSetDetailViewModel& make(game::SbcSetDefinition set) {
    SBCSetDetailViewModel::Environment environment;
    environment.clock = &clock_;
    environment.builder.clock = &clock_;
    SBCSetDetailViewModel::Callbacks callbacks;
    callbacks.onDismiss = [this] { log_.append("dismiss"); };
    callbacks.onRefreshSets = [this] { log_.append("sets"); };
    callbacks.onStatsNeedsRefresh = [this] { log_.append("stats"); };
    callbacks.onCollectionNeedsRefresh = [this] { log_.append("collection"); };
    model_ = std::make_unique<SBCSetDetailViewModel>(std::move(set), std::move(environment),
                                                     std::move(callbacks));
    return *model_;
  }

  // Declared before the model because members are destroyed in reverse order: the model holds a
  // pointer to this clock and has to go first.
  VirtualClock clock_;
  std::unique_ptr<SBCSetDetailViewModel> model_;
  QStringList log_;
};

// With no squads the total is raised to 1, which gives "0 / 1" and a progress of 0.0 rather than a
// division by zero. The row list stays empty, so the counted squad has no tile.
TEST_F(SBCSetDetailViewModelTest, ASetWithoutSquadsCountsAsOneOpenSquad) {
  const SBCSetDetailViewModel& model = make(setOf({}));
  EXPECT_EQ(model.tagText(), QString(SbcScreenText::playerSbcTag));
  EXPECT_EQ(model.countText(), "0 / 1");
  EXPECT_EQ(model.progressText(), "0 of 1 squads complete");
  EXPECT_EQ(model.headingCountText(), "0/1");
  EXPECT_EQ(model.progress(), 0.0);
  EXPECT_FALSE(model.isSetComplete());
  EXPECT_TRUE(model.squadRows().isEmpty());
}

TEST_F(SBCSetDetailViewModelTest, ServerAndLocalCompletionsBothCount) {
  SBCSetDetailViewModel& model = make(setOf({squad("a", true), squad("b"), squad("c")}));
  EXPECT_EQ(model.countText(), "1 / 3");
  const QVariantList rows = model.squadRows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].toMap()["completed"].toBool());
  EXPECT_TRUE(rows[0].toMap()["disabled"].toBool());
  EXPECT_FALSE(rows[1].toMap()["disabled"].toBool());

  // A completed squad never opens; an open one does, once.
  model.openSquad("a");
  EXPECT_EQ(model.builder(), nullptr);
  model.openSquad("nope");
  EXPECT_EQ(model.builder(), nullptr);
  model.openSquad("b");
  ASSERT_NE(model.builder(), nullptr);
  SBCSquadBuilderViewModel* first = model.builder();
  // While the builder for b is open, asking for c changes nothing: the same pointer must come
  // back. An unknown id such as "nope" opens nothing either.
  model.openSquad("c");
  EXPECT_EQ(model.builder(), first);
  model.closeBuilder();
  EXPECT_EQ(model.builder(), nullptr);
  // Deferred deletions wait for an event loop, which this test does not run, so they are delivered
  // by hand before the test ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A squad id that the server repeats is one squad: the counts are of the squads listed, on the
// set's screen, and that squad's completion completes the set.
TEST_F(SBCSetDetailViewModelTest, ARepeatedSquadIdIsOneSquadListedAndCounted) {
  const game::SbcSetDefinition set = setOf({squad("a"), squad("a", true), squad("b", true)});
  SBCSetDetailViewModel& model = make(set);
  EXPECT_EQ(model.squadRowModel()->rowCount(), 2);
  EXPECT_EQ(model.countText(), "1 / 2") << "the first copy of a stays";
  // Here the completed copy of a comes first, so it is the one kept and the set reads 1 of 1. In
  // the set before it the open copy came first, leaving b as the one completed squad of two.
  model.setSet(setOf({squad("a", true), squad("a")}));
  EXPECT_EQ(model.squadRowModel()->rowCount(), 1);
  EXPECT_EQ(model.countText(), "1 / 1");
  EXPECT_EQ(model.headingCountText(), "1/1");
  EXPECT_TRUE(model.isSetComplete());
  EXPECT_EQ(model.progress(), 1.0);
}

// A set of server length shows its first 1,000 squads; a reload that completes one of them
// updates that tile alone.
TEST_F(SBCSetDetailViewModelTest, AHugeSetShowsItsFirstThousandSquadsUpdatedInPlace) {
  std::vector<game::SbcSquadDefinition> squads;
  for (int i = 0; i < 5000; ++i) squads.push_back(squad("s" + std::to_string(i)));
  game::SbcSetDefinition set = setOf(squads);
  SBCSetDetailViewModel& model = make(set);
  QAbstractItemModel& shown = *model.squadRowModel();
  EXPECT_EQ(shown.rowCount(), kShownListLimit);
  EXPECT_EQ(model.squadRows().size(), kShownListLimit);
  EXPECT_EQ(model.countText(), "0 / 5000") << "the counts are the server's";

  // The spies are attached after the first fill, so they count what the reload alone causes. Zero
  // resets, inserts and removals mean a view keeps its tiles and scroll position.
  QSignalSpy reset(&shown, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&shown, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&shown, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&shown, &QAbstractItemModel::dataChanged);
  set.mutable_squads(3)->set_user_completed(true);
  model.setSet(set);
  EXPECT_EQ(reset.count() + inserted.count() + removed.count(), 0);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 3);
}

TEST_F(SBCSetDetailViewModelTest, AnExpiredSetDisablesItsOpenSquadsOnTheClock) {
  game::SbcSetDefinition set = setOf({squad("a", true), squad("b")});
  // The end lies 1,000 ms ahead. At exactly 1,000 ms the set is still open, and one more
  // millisecond expires it, so the comparison with the end is strict.
  set.set_expires_at(clock_.now().toMSecsSinceEpoch() + 1000);
  SBCSetDetailViewModel& model = make(set);
  EXPECT_FALSE(model.isExpired());
  clock_.advance(1000ms);
  EXPECT_FALSE(model.isExpired());  // expired only once past the end
  clock_.advance(1ms);
  EXPECT_TRUE(model.isExpired());
  const QVariantList rows = model.squadRows();
  EXPECT_TRUE(rows[0].toMap()["completed"].toBool());
  EXPECT_TRUE(rows[1].toMap()["disabled"].toBool());
  model.openSquad("b");
  EXPECT_EQ(model.builder(), nullptr);

  // An end of 0 means that the set has no expiry; read as a time it would lie long in the past. A
  // year on the clock therefore changes nothing.
  set.set_expires_at(0);
  model.setSet(set);
  clock_.advance(std::chrono::hours(24 * 365));
  EXPECT_FALSE(model.isExpired());
}

TEST_F(SBCSetDetailViewModelTest, AccentSubtitleAndRewardCardFollowTheSet) {
  // The hex pairs 1E, 90 and FF are 30, 144 and 255. The second colour has five digits, which is
  // no valid form, so the model falls back to its default accent.
  game::SbcSetDefinition themed = setOf({});
  themed.set_theme_color("#1E90FF");
  EXPECT_EQ(make(themed).accent(), QColor(30, 144, 255));
  themed.set_theme_color("#12345");
  model_->setSet(themed);
  EXPECT_EQ(model_->accent(), QColor::fromRgbF(0.6F, 0.2F, 0.3F));

  game::SbcSetDefinition set = setOf({squad("a"), squad("b")});
  set.set_subtitle("• Console: 1,234 • PC: 567");
  // This call builds a new model, so the lines below read model_ as the new one. A subtitle made
  // of console and PC prices is suppressed, and the hero line shows the fallback text in its
  // place.
  EXPECT_EQ(make(set).subtitle(), "");
  EXPECT_EQ(model_->heroSubtitle(), QString(SbcScreenText::tileSubtitleFallback));
  EXPECT_EQ(model_->rewardCardId(), std::nullopt);

  // The card sits on the second squad while the first pays nothing, so the search has to go past
  // the first squad. The id is trimmed from " 777 " to "777".
  set.mutable_squads(1)->mutable_rewards()->add_players()->set_card_id(" 777 ");
  model_->setSet(set);
  EXPECT_EQ(model_->rewardCardId(), "777");
  EXPECT_EQ(model_->property("rewardCardId").toString(), "777");
}

TEST(SbcSquadRewardRowTest, ChipsShowWhatASquadPays) {
  struct Case {
    const char* name;
    int coins;
    int xp;
    std::vector<std::pair<std::string, int>> packs;
    std::vector<int> players;
    QStringList texts;
  };
  // Zero and negative amounts give no chip. Packs with a blank id are pooled under a plain count,
  // so 2 and 1 read "3 Packs", while a named pack shows its name and adds "x3" only above one.
  const Case cases[] = {
      {"nothing", 0, 0, {}, {}, {}},
      {"negative", -5, -1, {}, {}, {}},
      {"coins and xp", 500, 250, {}, {}, {"500", "250 XP"}},
      {"one pack", 0, 0, {{"gold", 1}}, {}, {"Gold Pack"}},
      {"three of one", 0, 0, {{"gold", 3}}, {}, {"Gold Pack x3"}},
      {"blank ids", 0, 0, {{" ", 2}, {"", 1}}, {}, {"3 Packs"}},
      {"blank id once", 0, 0, {{" ", 1}}, {}, {"1 Pack"}},
      {"zero counts", 0, 0, {{"gold", 0}}, {}, {}},
      {"players", 0, 0, {}, {1, 1}, {"2 Players"}},
      {"one player", 0, 0, {}, {1}, {"1 Player"}},
      {"plain digits below a million", 12500, 1500, {}, {}, {"12500", "1500 XP"}},
      // Figures past a chip's room read shortened whole, sums held at the largest count.
      {"huge",
       2147483647,
       2147483647,
       {{"gold", 2147483647}, {"rare", 2147483647}},
       {2147483647, 2147483647},
       {"2.1B", "2.1B XP", "Gold Pack x2.1B • Rare Pack x2.1B", "2.1B Players"}},
      {"huge blank ids", 0, 0, {{"", 2147483647}, {" ", 2147483647}}, {}, {"2.1B Packs"}},
      {"zero players", 0, 0, {}, {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::SwapRewards rewards;
    rewards.set_coins(c.coins);
    rewards.set_xp(c.xp);
    for (const auto& [id, count] : c.packs) {
      auto* pack = rewards.add_packs();
      pack->set_pack_id(id);
      pack->set_count(count);
    }
    // The players share one card id, so two entries of count 1 must read "2 Players": the chip
    // adds up counts and does not count distinct cards.
    for (const int count : c.players) {
      auto* player = rewards.add_players();
      player->set_card_id("1");
      player->set_count(count);
    }
    QStringList texts;
    for (const SBCSquadRewardChip& chip : sbcSquadRewardChips(rewards)) texts.append(chip.text);
    EXPECT_EQ(texts, c.texts);
  }

  // Three named packs: two names and the rest as a tail; the artwork is the first pack's.
  game::SwapRewards three;
  for (const char* id : {"gold", "rare", "silver"}) {
    auto* pack = three.add_packs();
    pack->set_pack_id(id);
    pack->set_count(1);
  }
  const auto chips = sbcSquadRewardChips(three);
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_TRUE(chips[0].text.endsWith(QString::fromUtf8(" • +1 more")));
  EXPECT_EQ(chips[0].packId, sbcRewardPackInfo("gold").id);
}

}  // namespace
}  // namespace ostrel::testing
