/*
 * Drives the SBC builder and set detail screens over real view models fed with fabricated cards,
 * and checks what they draw and how they answer taps. A squad reaches a model by two roads:
 * callbacks in its Environment supply the owned cards and the player lookup, while a draft of card
 * ids is stored in the fixture's settings under the model's own key. Some tests hand the model to
 * a QML snippet that is judged by a readiness expression; others open it in a window, search the
 * item tree by object name and click. Loads, submissions and other waits hang on the fixture's
 * clock, so a test decides when they end by advancing it, and it must do so while the model still
 * exists.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "net/GRPCLoginService.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "sbc/screens/SBCSetDetailViewModel.h"
#include "sbc/screens/SBCSquadBuilderViewModel.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// How the owned-cards callback ends: Ready returns cards at once, Pending sleeps an hour on the
// test clock first, and Failing throws an AppError.
enum class Load { Ready, Pending, Failing };

// Every field follows from the index, so a test can work out a squad by hand. Index 3 gives id
// "90003", base id "4", rating 73, color "rare_gold", position "CAM", nation 1 and club 4.
// Positions repeat after eleven cards, so index 11 is a second "ST".
PlayerRecord fixtureCard(int index) {
  static const char* const positions[] = {"ST", "LW", "RW", "CAM", "CM", "CM",
                                          "LB", "CB", "CB", "RB",  "GK"};
  PlayerRecord record;
  record.id = "9000" + std::to_string(index);
  record.baseId = std::to_string(index + 1);
  record.name = "Player " + std::to_string(index + 1);
  record.rating = 70 + index;
  record.color = index % 2 ? "rare_gold" : "gold";
  record.position = positions[index % 11];
  record.nationId = 1 + index % 3;
  record.leagueId = 1;
  record.clubId = 1 + index % 4;
  return record;
}

// Builds a set with exactly one squad, which is why callers can take squads(0). The constraints go
// in as raw JSON. The ids, the name and the 500 coins are matched by later tests: "fixture_squad"
// is part of a tile's object name and "500" is looked for in the header.
game::SbcSetDefinition fixtureSet(const std::string& constraints) {
  game::SbcSetDefinition set;
  set.set_id("fixture_set");
  set.set_name("Fixture Set");
  set.set_theme_color("#E0A526");
  game::SbcSquadDefinition* squad = set.add_squads();
  squad->set_id("fixture_squad");
  squad->set_name("Fixture Squad");
  squad->set_constraints_json(constraints);
  squad->mutable_rewards()->set_coins(500);
  return set;
}

// The builder's screen over its real model with fixture cards, in a phone and a tablet window.
class SBCSquadBuilderViewSmokeTest : public ::testing::Test {
protected:
  // Makes a builder model whose callbacks behave as `load` asks and whose saved draft holds the
  // first `filled` fixture cards. Nothing is loaded here: a test either calls appear() itself or
  // leaves it to the view. `filled` should stay within 14, the number of cards that the callbacks
  // know.
  std::unique_ptr<SBCSquadBuilderViewModel> makeModel(const std::string& constraints, Load load,
                                                      int filled) {
    SBCSquadBuilderViewModel::Environment env;
    env.settings = &settings_;
    env.clock = &clock_;
    Clock* clock = &clock_;
    // The lambda is a coroutine, and its captures live in the closure rather than in the
    // coroutine's frame. After the sleep it reads `load` again, so the closure, moved into the
    // model with `env`, has to outlive the suspended call.
    env.getOwnedCards = [load, clock]() -> QCoro::Task<std::vector<CardCount>> {
      if (load == Load::Pending) co_await clock->sleep(std::chrono::hours(1));
      if (load == Load::Failing) {
        throw AppError(QStringLiteral("Game"), 14,
                       QStringLiteral("FAILURE UNAVAILABLE: failed to connect to all addresses"));
      }
      std::vector<CardCount> owned;
      // Two copies of each of the 14 cards are owned, so there are more distinct cards than the
      // eleven positions and some remain to choose from when a draft is filled.
      for (int i = 0; i < 14; ++i) owned.push_back({QString::fromStdString(fixtureCard(i).id), 2});
      co_return owned;
    };
    // Uses the same 14 indices as the owned cards, so that every owned or drafted id can be
    // resolved to a record.
    env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      std::vector<PlayerRecord> records;
      for (int i = 0; i < 14; ++i) records.push_back(fixtureCard(i));
      co_return buildPlayerLookup(PlayerList(std::move(records)));
    };
    const game::SbcSetDefinition set = fixtureSet(constraints);
    auto model = std::make_unique<SBCSquadBuilderViewModel>(set, set.squads(0), std::move(env),
                                                            SBCSquadBuilderViewModel::Callbacks{});
    QStringList draft;
    for (int i = 0; i < filled; ++i) draft.append(QString::fromStdString(fixtureCard(i).id));
    // The key comes from the model, so the draft can only be stored after construction, and it
    // must be there before loading starts. With `filled` 3 the list is "90000", "90001", "90002";
    // with 0 it is an empty list.
    settings_.setValue(model->draftKey(), draft);
    return model;
  }

  // Loads the builder view in a QML snippet of the given size. `ready` is a QML expression pasted
  // in as the binding of the root's `ready` property, so it is evaluated again as the model
  // changes, and the name `model` in it means the root's property.
  QmlSmokeResult show(const QString& name, QObject* model, QSize size, const char* ready) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    options.readyProperty = QStringLiteral("ready");
    // Inside SBCSquadBuilderView a bare `model` would resolve to the view's own property and bind
    // it to itself, hence `root.model`. WindowMetrics is tied to the window that holds the
    // snippet, and reduced motion is switched on so that animations disturb the picture less.
    const QByteArray source =
        QByteArray(
            "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Sbc\n"
            "Item {\n  id: root\n  property QtObject model\n  property bool ready: ") +
        ready +
        "\n  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  SBCSquadBuilderView { anchors.fill: parent; model: root.model }\n}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  // The order matters: settings_ opens a file inside dir_, so the directory must be created first
  // and is removed last.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  VirtualClock clock_;
};

// Runs five states of the builder in both window sizes. Each readiness expression names the state
// that the case is meant to reach, so a model that settles in another state does not satisfy it.
TEST_F(SBCSquadBuilderViewSmokeTest, PitchGridLoadingErrorAndRequirementSheet) {
  struct Case {
    const char* name;
    std::string constraints;
    Load load;
    int filled;
    bool sheet;
    const char* ready;
  };
  // The numbers follow from fixtureCard. Nine cards rated 70 to 78 average 74, above the 70 asked
  // for; five cards rated 70 to 74 all reach the minimum of 70. In the requirements case three
  // cards average 71 against 90, their colors are gold, rare_gold, gold and their clubs 1, 2, 3,
  // so the sheet has unmet rows to show.
  const Case cases[] = {
      {"sbc_builder_pitch", R"({"min_avg_rating": 70, "min_total_chemistry": 12})", Load::Ready, 9,
       false, "!model.isLoading && model.usesPitchLayout"},
      {"sbc_builder_grid", R"({"squad_size": 5, "min_card_rating": 70})", Load::Ready, 5, false,
       "!model.isLoading && !model.usesPitchLayout && model.allRequirementsMet"},
      {"sbc_builder_loading", "{}", Load::Pending, 0, false, "model.isLoading"},
      {"sbc_builder_error", "{}", Load::Failing, 0, false, "model.hasError"},
      {"sbc_builder_requirements",
       R"({"squad_size": 5, "min_avg_rating": 90, "allowed_colors": ["gold"],)"
       R"( "max_per_club": 1, "requirements_text": ["Golds only"]})",
       Load::Ready, 3, true, "!model.isLoading && model.showRequirementsSheet"},
  };
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::unique_ptr<SBCSquadBuilderViewModel> model = makeModel(c.constraints, c.load, c.filled);
      if (c.sheet) model->setShowRequirementsSheet(true);
      // The width goes into the name so that the two passes of a case stay apart, for example
      // "sbc_builder_grid_390" and "sbc_builder_grid_1024".
      const QString name = QString::fromLatin1(c.name) + (size.width() > 700 ? "_1024" : "_390");
      const auto result = show(name, model.get(), size, c.ready);
      EXPECT_QML_SMOKE_OK(result);
      // A held load ends while its model lives, so no suspended call outlives the case.
      clock_.advance(std::chrono::hours(2));
      // Lets work queued by the clock's jump run now, before `model` is destroyed at the end of
      // this iteration.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
}

TEST_F(SBCSquadBuilderViewSmokeTest, ThePicker) {
  std::unique_ptr<SBCSquadBuilderViewModel> model = makeModel("{}", Load::Ready, 4);
  // No view exists yet to start the load, so the test starts it and waits for its end before
  // tapping a slot.
  model->appear();
  ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
  // The draft covers indices 0 to 3, and slot 10 lies past them.
  model->tapSlot(10);
  // The expression tests pickerViewModel first, so a null picker makes it false instead of raising
  // an error on the member access.
  const auto picker = show("sbc_builder_picker_390", model.get(), {390, 844},
                           "model.pickerViewModel && !model.pickerViewModel.isPreparingCandidates");
  EXPECT_QML_SMOKE_OK(picker);
  ASSERT_NE(model->picker(), nullptr);
  EXPECT_FALSE(model->picker()->visibleCandidates().empty());
}

// A screen of the SBC module (the builder unless named) in a window, looked at and tapped as a
// player does.
class BuilderWindow {
public:
  // The window keeps using `model` without owning it, so a test must declare the model before the
  // window. `screen` is pasted in as a QML type name and needs `model` as a property. If the QML
  // yields no item, nothing is shown and later find() calls return null.
  BuilderWindow(QObject* model, QSize size, const QByteArray& screen = "SBCSquadBuilderView") {
    object_ = createInlineQml(
        engine_,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Sbc\n"
        "Item {\n  id: root\n  property QtObject model\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n  " +
            screen + " { anchors.fill: parent; model: root.model }\n}\n",
        QUrl(QStringLiteral("inline:/screen.qml")),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}});
    if (auto* item = qobject_cast<QQuickItem*>(object_.get())) {
      EXPECT_TRUE(showInWindow(window_, *item, size));
    }
  }
  // The QML object goes first, while its engine and window still exist, and then the events posted
  // by its destruction are handled. The member order gives the same sequence of object, window,
  // engine.
  ~BuilderWindow() {
    object_.reset();
    processPostedEvents();
  }

  // The first visible item named `name`, or null.
  QQuickItem* find(const QString& name) const { return findIn(window_.contentItem(), name); }
  // Whether a visible text item under `from` shows `text`.
  static bool showsText(QQuickItem* from, const QString& text) {
    if (!from || !from->isVisible()) return false;
    if (from->property("text").toString() == text) return true;
    const QList<QQuickItem*> children = from->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return showsText(child, text); });
  }
  // Clicks the centre of the named item through the window, so the event goes through normal
  // delivery and an item on top would receive it instead. A failed ASSERT here only returns from
  // tap(), not from the calling test, so callers check the effect of the tap afterwards.
  void tap(const QString& name) {
    QQuickItem* target = find(name);
    ASSERT_TRUE(target) << name.toStdString();
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    // Taken after the layout wait, since the position may still change before it. An item of 100
    // by 40 at scene point (20, 300) is clicked at (70, 320).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    processPostedEvents();
  }
  bool laidOut() const { return waitUntilLaidOut(&window_); }

private:
  // Searches depth first, parent before children, and skips whole hidden subtrees. A hidden
  // control is therefore reported as absent, which is why tests can wait for find() to become
  // non-null.
  static QQuickItem* findIn(QQuickItem* from, const QString& name) {
    if (!from || !from->isVisible()) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = findIn(child, name)) return found;
    }
    return nullptr;
  }

  // The engine is declared first and so destroyed last, because objects created from QML must not
  // outlive it.
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> object_;
};

// The screen is made of the SBC kit: the squad backdrop, the squad's rewards in the header,
// the stat chips with upper-cased titles, the conditions plate with its count, the complete
// plate, and slot tiles of their fixed height.
TEST_F(SBCSquadBuilderViewSmokeTest, TheScreenIsBuiltOfTheSbcComponents) {
  struct Case {
    QSize size;
    double tileHeight;
  };
  // The tile height depends on the window: 128 in the phone size and 136 in the tablet size.
  for (const Case& c : {Case{{390, 844}, 128}, Case{{1024, 1366}, 136}}) {
    SCOPED_TRACE(c.size.width());
    // Cards 0 to 4 fill all five slots and are rated 70 to 74, so the minimum of 70 is met. That
    // is what the "5/5" chip and the complete plate below rely on.
    std::unique_ptr<SBCSquadBuilderViewModel> model =
        makeModel(R"({"squad_size": 5, "min_card_rating": 70})", Load::Ready, 5);
    BuilderWindow window(model.get(), c.size);
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    ASSERT_TRUE(window.laidOut());
    EXPECT_NE(window.find("builderBackdrop"), nullptr);
    QQuickItem* rewards = window.find("builderRewards");
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(BuilderWindow::showsText(rewards, "500"));
    EXPECT_TRUE(BuilderWindow::showsText(window.find("builderChip0"),
                                         QString(SbcScreenText::playersChip).toUpper()));
    EXPECT_TRUE(BuilderWindow::showsText(window.find("builderChip0"), "5/5"));
    EXPECT_TRUE(BuilderWindow::showsText(window.find("builderChip2"),
                                         QString(SbcScreenText::chemistryChip).toUpper()));
    QQuickItem* conditions = window.find("conditionsButton");
    ASSERT_NE(conditions, nullptr);
    // The plate's numbers are compared with the model's instead of fixed values, so the check
    // holds however many rows the constraints produce.
    EXPECT_EQ(conditions->property("completed").toInt(), model->passingCount());
    EXPECT_EQ(conditions->property("total").toInt(), model->requirementRows().size());
    ASSERT_TRUE(model->allRequirementsMet());
    // The model can meet its requirements before the view has made the plate visible, so the item
    // is waited for rather than looked up once.
    ASSERT_TRUE(waitUntil([&] { return window.find("completeButton") != nullptr; }));
    EXPECT_TRUE(BuilderWindow::showsText(window.find("completeButton"),
                                         QString(SbcScreenText::completeLabel)));
    QQuickItem* tile = window.find("builderSlotTile0");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->height(), c.tileHeight);
    // Done last, because opening the sheet changes the screen that the checks above read.
    window.tap("conditionsButton");
    EXPECT_TRUE(model->showRequirementsSheet());
  }
}

// While the squad is being submitted the complete plate reads COMPLETING, and the back button
// still leaves.
TEST_F(SBCSquadBuilderViewSmokeTest, TheBackButtonLeavesDuringTheSubmission) {
  int closes = 0;
  // Built by hand instead of through makeModel, because this test needs a submit callback and an
  // onClose callback, which makeModel does not supply.
  SBCSquadBuilderViewModel::Environment env;
  env.settings = &settings_;
  env.clock = &clock_;
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    co_return std::vector<CardCount>{{QString::fromStdString(fixtureCard(0).id), 2}};
  };
  env.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    co_return buildPlayerLookup(PlayerList({fixtureCard(0)}));
  };
  Clock* clock = &clock_;
  // The reply is held for one second of the test clock, which keeps the submission in flight until
  // the test advances it. It carries an error, so the end of the submission is checked for a
  // refused squad.
  env.applySbcSquad = [clock](QString, QString,
                              QStringList) -> QCoro::Task<game::ApplySbcSquadResponse> {
    co_await clock->sleep(std::chrono::seconds(1));
    game::ApplySbcSquadResponse reply;
    reply.set_error("Not today.");
    co_return reply;
  };
  // With a squad size of 1, the single drafted card fills the squad and makes it ready to submit.
  const game::SbcSetDefinition set = fixtureSet(R"({"squad_size": 1})");
  SBCSquadBuilderViewModel::Callbacks callbacks;
  callbacks.onClose = [&closes] { ++closes; };
  SBCSquadBuilderViewModel model(set, set.squads(0), std::move(env), std::move(callbacks));
  settings_.setValue(model.draftKey(), QStringList{QString::fromStdString(fixtureCard(0).id)});
  BuilderWindow window(&model, {390, 844});
  ASSERT_TRUE(waitUntil([&] { return model.canSubmit(); }));
  ASSERT_TRUE(waitUntil([&] { return window.find("completeButton") != nullptr; }));

  window.tap("completeButton");
  ASSERT_TRUE(model.isSubmitting());
  EXPECT_TRUE(BuilderWindow::showsText(window.find("completeButton"),
                                       QString(SbcScreenText::completingLabel)));
  window.tap("builderBackButton");
  EXPECT_EQ(closes, 1);
  // Ends the pending submission while the model, its callbacks and `closes` are all still alive;
  // the wait below confirms that the model has left the submitting state.
  clock_.advance(std::chrono::seconds(1));
  ASSERT_TRUE(waitUntil([&] { return !model.isSubmitting(); }));
}

// The set detail's content stays within 1220 points in a wide window, centred, and its squads
// sit 14 points (10 on a phone) under their heading.
TEST_F(SBCSquadBuilderViewSmokeTest, TheSetDetailKeepsItsWidthAndSpacing) {
  struct Case {
    QSize size;
    double contentWidth;
    double headingGap;
  };
  // At 1600 wide the limit applies and the margins are (1600 - 1220) / 2 = 190 on each side; at
  // 390 the content takes the full width and its left edge is at 0.
  for (const Case& c : {Case{{1600, 1200}, 1220, 14}, Case{{390, 844}, 390, 10}}) {
    SCOPED_TRACE(c.size.width());
    SBCSetDetailViewModel detail(fixtureSet("{}"), {}, {});
    BuilderWindow window(&detail, c.size, "SBCSetDetailView");
    ASSERT_TRUE(window.laidOut());
    QQuickItem* content = window.find("sbcSetContent");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->width(), c.contentWidth);
    EXPECT_EQ(content->mapToScene({0, 0}).x(), (c.size.width() - c.contentWidth) / 2);
    QQuickItem* heading = window.find("sbcSetHeadingCount");
    // The object name ends in the squad id given by fixtureSet.
    QQuickItem* tile = window.find("sbcSquad_fixture_squad");
    ASSERT_TRUE(heading && tile);
    // The gap is measured from the bottom of the heading's parent, not of the count text itself,
    // which may be shorter than the row it sits in. Both edges are mapped to the scene because the
    // two items need not share a parent.
    const double headingBottom =
        heading->parentItem()->mapToScene({0, heading->parentItem()->height()}).y();
    EXPECT_EQ(tile->mapToScene({0, 0}).y() - headingBottom, c.headingGap);
  }
}

// The bundle that the build drew, in place of the app's own for the views' pictures.
class BundleArt {
public:
  // Publishes the address of a member through a global pointer, so the object must stay where it
  // was built and only one should exist at a time. The destructor sets the pointer to null before
  // the members are destroyed, so it is not left pointing at a dead cache.
  BundleArt() { BundleIcons::cache() = &cache_; }
  ~BundleArt() { BundleIcons::cache() = nullptr; }

private:
  // Each member is built from those above it: settings_ needs the directory, placeholders_ the
  // bundle and settings, and cache_ all three, so the order must be kept.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
};

// Three squads that differ in what a tile has to draw: the first is completed, the second has a
// longer subtitle, and the third adds a "rare" pack and a player reward. Coins are 1500, 3000 and
// 4500, and pack counts 1, 2 and 3. `names` must have as many entries as the loop has rounds.
game::SbcSetDefinition tiledSet() {
  game::SbcSetDefinition set;
  set.set_id("tiles");
  set.set_name("Tiles");
  set.set_theme_color("#1E90FF");
  set.set_expires_at(1);  // long past: open squads are dimmed
  const char* names[] = {"Done Squad", "Open Squad", "Pack Squad"};
  for (int i = 0; i < 3; ++i) {
    game::SbcSquadDefinition* squad = set.add_squads();
    squad->set_id("t" + std::to_string(i));
    squad->set_name(names[i]);
    squad->set_user_completed(i == 0);
    squad->set_subtitle(i == 1 ? "Any gold • Console: 1,200" : "Rated 80+");
    squad->mutable_rewards()->set_coins(1500 * (i + 1));
    squad->mutable_rewards()->set_xp(250);
    auto* pack = squad->mutable_rewards()->add_packs();
    pack->set_pack_id(i == 2 ? "rare" : "gold");
    pack->set_count(i + 1);
    if (i == 2) squad->mutable_rewards()->add_players()->set_count(2);
  }
  return set;
}

// The squad tiles, the notice card over the builder, the list layout's slot tiles and the
// picker, in a phone and a tablet window, with and without the bundle's pictures.
TEST_F(SBCSquadBuilderViewSmokeTest, TilesToastSlotTilesAndPicker) {
  for (const bool art : {false, true}) {
    // Declared outside the size loop and before any model, so the pictures serve both sizes and
    // outlive the views that use them. emplace() builds the object in place, which keeps the
    // published address valid.
    std::optional<BundleArt> bundle;
    if (art) bundle.emplace();
    for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
      const QString suffix = QStringLiteral("_%1%2").arg(size.width()).arg(art ? "_art" : "");
      SCOPED_TRACE(suffix.toStdString());

      SBCSetDetailViewModel::Environment env;
      env.clock = &clock_;
      SBCSetDetailViewModel detail(tiledSet(), std::move(env), {});
      QmlSmokeOptions options;
      options.size = size;
      options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&detail)}};
      options.readyProperty = QStringLiteral("ready");
      // The tiles are drawn alone, without the set screen, from the model's rows. `ready` is
      // simply true, as nothing is loaded first. In the phone window each tile is 390 - 32 = 358
      // wide; the tablet form starts at a width of 700.
      const auto tiles = loadQmlSmokeSource(
          "sbc_squad_tiles" + suffix,
          "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Sbc\n"
          "Rectangle {\n  id: root\n  color: '#07080c'\n  property QtObject model\n"
          "  property bool ready: true\n"
          "  Column {\n    x: 16; y: 60; width: root.width - 32; spacing: 10\n"
          "    Repeater {\n      model: root.model.squadRowModel\n"
          "      delegate: SBCSquadTile {\n        required property var modelData\n"
          "        width: parent.width; squad: modelData; accent: root.model.accent\n"
          "        tablet: root.width >= 700\n      }\n    }\n  }\n}\n",
          options);
      EXPECT_QML_SMOKE_OK(tiles);

      // The whole set screen: an ended set, and one the server says is complete.
      game::SbcSetDefinition done = tiledSet();
      done.set_expires_at(0);
      done.set_subtitle("Three squads • Console: 12,000");
      // Overrides the mix from tiledSet, where only the first squad is completed.
      for (auto& squad : *done.mutable_squads()) squad.set_user_completed(true);
      SBCSetDetailViewModel::Environment doneEnv;
      doneEnv.clock = &clock_;
      SBCSetDetailViewModel complete(done, std::move(doneEnv), {});
      for (auto [name, model] : {std::pair{"sbc_set_detail", &detail},
                                 std::pair{"sbc_set_detail_complete", &complete}}) {
        // Copies the size and the readiness property and replaces only the model, so both set
        // screens are loaded under the same conditions.
        QmlSmokeOptions detailOptions = options;
        detailOptions.properties = {
            {QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
        EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(
            QString::fromLatin1(name) + suffix,
            "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Sbc\n"
            "Item {\n  id: root\n  property QtObject model\n  property bool ready: true\n"
            "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
            "  Component.onCompleted: Motion.reduceMotion = true\n"
            "  SBCSetDetailView { anchors.fill: parent; model: root.model }\n}\n",
            detailOptions));
      }

      std::unique_ptr<SBCSquadBuilderViewModel> grid =
          makeModel(R"({"squad_size": 5})", Load::Ready, 3);
      grid->appear();
      ASSERT_TRUE(waitUntil([&] { return !grid->isLoading(); }));
      grid->showToast(QStringLiteral("SBC complete! +500 coins, +120 XP. Check your packs!"),
                      SBCToastStyle::success);
      EXPECT_QML_SMOKE_OK(show("sbc_builder_toast" + suffix, grid.get(), size, "model.showsToast"));
      grid->showToast(QString(), SBCToastStyle::error);
      EXPECT_QML_SMOKE_OK(
          show("sbc_builder_toast_empty" + suffix, grid.get(), size, "model.showsToast"));

      // Three cards are drafted at indices 0 to 2, so slot 3 is the first one past them.
      grid->tapSlot(3);
      EXPECT_QML_SMOKE_OK(show("sbc_picker_grid" + suffix, grid.get(), size,
                               "model.pickerViewModel && "
                               "!model.pickerViewModel.isPreparingCandidates"));
      // Lets anything that sleeps on the clock for up to ten seconds wake and finish while `grid`
      // and the detail models still exist.
      clock_.advance(std::chrono::seconds(10));
      QCoreApplication::sendPostedEvents();
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
