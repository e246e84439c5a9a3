#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/Clock.h"
#include "sbc/screens/SBCSetDetailViewModel.h"
#include "sbc/screens/SbcRewardPacks.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "sbc/screens/SbcSetRules.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

game::SbcSquadDefinition squad(const std::string& id, bool completed = false) {
  game::SbcSquadDefinition made;
  made.set_id(id);
  made.set_name("Squad " + id);
  made.set_user_completed(completed);
  made.set_constraints_json("{\"squad_size\": 1}");
  return made;
}

game::SbcSetDefinition setOf(std::vector<game::SbcSquadDefinition> squads) {
  game::SbcSetDefinition set;
  set.set_id("set_x");
  set.set_name("Hero Set");
  for (auto& entry : squads) *set.add_squads() = std::move(entry);
  return set;
}

class SBCSetDetailViewModelTest : public ::testing::Test {
protected:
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

  VirtualClock clock_;
  std::unique_ptr<SBCSetDetailViewModel> model_;
  QStringList log_;
};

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
  model.openSquad("c");
  EXPECT_EQ(model.builder(), first);
  model.closeBuilder();
  EXPECT_EQ(model.builder(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SBCSetDetailViewModelTest, AnExpiredSetDisablesItsOpenSquadsOnTheClock) {
  game::SbcSetDefinition set = setOf({squad("a", true), squad("b")});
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

  set.set_expires_at(0);
  model.setSet(set);
  clock_.advance(std::chrono::hours(24 * 365));
  EXPECT_FALSE(model.isExpired());
}

TEST_F(SBCSetDetailViewModelTest, AccentSubtitleAndFeaturedCardFollowTheSet) {
  struct Case {
    const char* theme;
    QColor accent;
  };
  const QColor fallback = QColor::fromRgbF(0.6F, 0.2F, 0.3F);
  for (const Case& c :
       {Case{"#1E90FF", QColor(30, 144, 255)}, Case{" 1e90ff\n", QColor(30, 144, 255)},
        Case{"blue", fallback}, Case{"#12345", fallback}, Case{"", fallback}}) {
    EXPECT_EQ(colorFromHex(QString::fromLatin1(c.theme)), c.accent) << c.theme;
  }

  struct Subtitle {
    const char* raw;
    const char* cleaned;
  };
  for (const Subtitle& c :
       {Subtitle{"Elite squad • Console: 1,250,000 • PC: 1,100,000", "Elite squad"},
        Subtitle{"PC: 5", "PC: 5"}, Subtitle{" • Console: 90,000", ""},
        Subtitle{"Gold • PC: 11,900 and more", "Gold and more"}}) {
    EXPECT_EQ(cleanSbcSubtitle(QString::fromUtf8(c.raw)), QString::fromUtf8(c.cleaned)) << c.raw;
  }

  game::SbcSetDefinition set = setOf({squad("a"), squad("b")});
  set.set_subtitle("• Console: 1,234 • PC: 567");
  EXPECT_EQ(make(set).subtitle(), "");
  EXPECT_EQ(model_->heroSubtitle(), QString(SbcScreenText::defaultSetSubtitle));
  EXPECT_EQ(model_->rewardCardId(), std::nullopt);

  set.mutable_squads(1)->mutable_rewards()->add_players()->set_card_id(" 777 ");
  EXPECT_EQ(sbcSetFeaturedCardId(set), "777");
  set.mutable_set_reward()->add_players()->set_card_id("  ");
  EXPECT_EQ(sbcSetFeaturedCardId(set), "777");
  set.mutable_set_reward()->mutable_players(0)->set_card_id("555");
  EXPECT_EQ(sbcSetFeaturedCardId(set), "555");
  set.set_tile_card_id(" 999\n");
  EXPECT_EQ(sbcSetFeaturedCardId(set), "999");
}

}  // namespace
}  // namespace ostrel::testing
