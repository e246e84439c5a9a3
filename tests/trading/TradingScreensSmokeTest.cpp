#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/QmlSmoke.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"
#include "trading/entry/TradingEntryViewModel.h"
#include "trading/hub/TradingMainMenuViewModel.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The suffix ends up in the drawing's name, which keeps the results of the two sizes apart.
struct Screen {
  const char* suffix;
  QSize size;
};
const Screen kScreens[] = {{"phone", {390, 844}}, {"pad", {1024, 1366}}};

// The trading screens and overlays drawn with fixture data, at the phone and the tablet size,
// with the bundle's art and without any (the drawn stand-ins). Nothing here reaches a server.
class TradingScreensSmokeTest : public ::testing::Test {
protected:
  TradingScreensSmokeTest() {
    // The account is stored first because signedInUserKey below works from these settings. The
    // wishlist is saved for the same account, so a different one here would leave the hub without
    // it.
    settings_.setValue(QString(TradingKeys::signedInAccount), "ana@example.com");
    settings_.setValue(QString(TradingKeys::displayName), "Ana");
    settings_.setValue(QString(TradingKeys::statusMessage), "Looking for rare golds");
    settings_.setValue(signedInUserKey(settings_, TradingKeys::badgeEmojiPrefix),
                       QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"));
    saveLocalWishlist(settings_, {"101", "102", "103", "104", "105"}, "ana@example.com");
  }
  ~TradingScreensSmokeTest() override {
    // The shared pointer refers to a member of this fixture. It is cleared, and waiting events are
    // processed, while the members still exist, since a destructor's body runs before they are
    // destroyed.
    BundleIcons::cache() = nullptr;
    processPostedEvents();
  }

  // Has to be called before draw, because views take their images from whatever cache is set when
  // they load. Both caches are members, so the pointer stays valid for the whole test.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // Hands out pointers to the fixture's own settings and clock; the other fields keep their
  // defaults.
  TradingEnvironment environment() {
    TradingEnvironment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    return environment;
  }

  // The body is placed inside the root rectangle, so it can refer to root.model and fill its
  // parent. The root also binds the window for size-dependent layout and turns on reduced motion,
  // so that a drawing does not depend on how far an animation has got. The model is borrowed and
  // must outlive the call.
  QmlSmokeResult draw(const QString& name, const QByteArray& body, QSize size,
                      QObject* model = nullptr) {
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Cards\nimport Ostrel.Trading\n"
        "Rectangle {\n  id: root\n  color: 'black'\n  property QtObject model: null\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n" +
        body + "\n}\n";
    QmlSmokeOptions options;
    options.size = size;
    // Without a model the property keeps its null default, which suits bodies that set plain
    // values.
    if (model) options.properties = {{"model", QVariant::fromValue(model)}};
    return loadQmlSmokeSource(name, source, options);
  }

  // The order of these members matters: each cache refers to the bundle, settings and placeholders
  // declared above it, and members are destroyed in reverse order.
  VirtualClock clock_;
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  QTemporaryDir emptyBundle_;
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, settings_};
  BundleImageCache noImages_{missingBundle_, settings_, noPlaceholders_};
};

TEST_F(TradingScreensSmokeTest, HubWithAndWithoutArt) {
  for (const bool art : {true, false}) {
    useArt(art);
    for (const Screen& screen : kScreens) {
      // Built anew in each pass because the inputs are moved into the hub. The spaces around the
      // name let the view meet an untrimmed profile name.
      TradingMainMenuViewModel::Inputs inputs;
      inputs.coins = 125400;
      trading::Profile profile;
      profile.set_display_name("  Ana  ");
      inputs.profile = profile;
      TradingMainMenuViewModel hub(environment(), std::move(inputs));
      // Size and art are both part of the name: 2 × 2 gives four distinct drawings.
      const QString name =
          QStringLiteral("trading_hub_%1_%2").arg(screen.suffix, art ? "art" : "no_art");
      EXPECT_QML_SMOKE_OK(draw(name,
                               "TradingMainMenuView { anchors.fill: parent; model: root.model }",
                               screen.size, &hub));
    }
  }
}

TEST_F(TradingScreensSmokeTest, HubWithErrorsToastAndConnectingOverlay) {
  useArt(true);
  for (const Screen& screen : kScreens) {
    TradingMainMenuViewModel::Inputs inputs;
    inputs.coins = 950;
    // Loading, an error and a toast are shown together, so the overlay, the inline error and the
    // toast have to fit on one screen.
    inputs.isLoading = true;
    inputs.errorMessage = QStringLiteral("FAILURE UNAVAILABLE: The trading server is down.");
    // A badge of one space and an empty status exercise the blank cases. The change does not leak
    // into other tests, as each one gets a fixture of its own.
    settings_.setValue(signedInUserKey(settings_, TradingKeys::badgeEmojiPrefix), " ");
    settings_.setValue(QString(TradingKeys::statusMessage), "");
    TradingMainMenuViewModel hub(environment(), std::move(inputs));
    hub.showTradingToast("Message removed. Profanity is not allowed in trading.");
    EXPECT_QML_SMOKE_OK(draw(QStringLiteral("trading_hub_errors_%1").arg(screen.suffix),
                             "TradingMainMenuView { anchors.fill: parent; model: root.model }",
                             screen.size, &hub));
  }
}

TEST_F(TradingScreensSmokeTest, HubWithItsSheetsOpen) {
  useArt(true);
  for (const Screen& screen : kScreens) {
    // A table of the sheets the hub can open here, each with the setter that opens it.
    struct Case {
      const char* name;
      std::function<void(TradingMainMenuViewModel&)> open;
    };
    const Case cases[] = {
        {"search_sheet", [](TradingMainMenuViewModel& hub) { hub.setUsernamePromptShown(true); }},
        {"message_editor", [](TradingMainMenuViewModel& hub) { hub.setMessageEditorShown(true); }},
        {"badge_picker", [](TradingMainMenuViewModel& hub) { hub.setBadgePickerShown(true); }},
    };
    for (const Case& c : cases) {
      // A new hub for each sheet, so that a sheet left open by the previous case cannot cover the
      // next one. Three sheets in two sizes make six drawings.
      TradingMainMenuViewModel hub(environment(), {});
      c.open(hub);
      EXPECT_QML_SMOKE_OK(draw(
          QStringLiteral("trading_hub_%1_%2").arg(QLatin1String(c.name), screen.suffix),
          "TradingMainMenuView { anchors.fill: parent; model: root.model }", screen.size, &hub));
      // Lets events still queued for this hub run before it goes out of scope at the end of the
      // pass.
      processPostedEvents();
    }
  }
}

TEST_F(TradingScreensSmokeTest, EntryConnectingAndGate) {
  useArt(false);
  for (const Screen& screen : kScreens) {
    // Removes the display name the constructor stored, so that the entry does not find a finished
    // profile and the gate can appear.
    settings_.setValue(QString(TradingKeys::displayName), QString());
    // Drawn just as constructed, without connectTrading or appear, which leaves it in the
    // connecting state.
    TradingEntryViewModel connecting(environment(), {});
    EXPECT_QML_SMOKE_OK(draw(QStringLiteral("trading_entry_connecting_%1").arg(screen.suffix),
                             "TradingEntryView { anchors.fill: parent; model: root.model }",
                             screen.size, &connecting));
    TradingEntryViewModel gate(environment(), {});
    // The connection attempt has to finish before appear, and the posted events have to run before
    // the screen is read.
    valueOf(gate.connectTrading(std::nullopt, false, false));
    gate.appear();
    processPostedEvents();
    // Stops here if the model is on another screen, which would otherwise be drawn under the
    // gate's name.
    ASSERT_EQ(gate.screen(), "gate");
    EXPECT_QML_SMOKE_OK(draw(QStringLiteral("trading_entry_gate_%1").arg(screen.suffix),
                             "TradingEntryView { anchors.fill: parent; model: root.model }",
                             screen.size, &gate));
  }
}

TEST_F(TradingScreensSmokeTest, InvitePopupBackdropAndRoomStandIn) {
  for (const bool art : {true, false}) {
    useArt(art);
    for (const Screen& screen : kScreens) {
      const QString tail = QStringLiteral("%1_%2").arg(screen.suffix, art ? "art" : "no_art");
      // The popup takes its text as a plain property and needs no model. The long inviter name
      // forces it to wrap, at the narrow phone width above all.
      EXPECT_QML_SMOKE_OK(draw("trading_invite_popup_" + tail, R"(
        TradingMenuBackgroundView { anchors.fill: parent }
        TradingInvitePopupView { anchors.fill: parent
          inviterName: "A trader with a very long name that wraps over several lines" })",
                               screen.size));
      // Only a room id is given and no model, so the view has to draw itself without any room
      // data.
      EXPECT_QML_SMOKE_OK(draw("trading_room_stand_in_" + tail, R"(
        TradingRoomView { anchors.fill: parent; roomId: "room-7" })",
                               screen.size));
    }
  }
}

// Puts the small parts in one column at the phone size, with values that strain the layout: large
// coin and invite counts, a blank status, a message over several lines and an empty card slot. The
// column is 390 - 28 = 362 wide, which leaves 14 on either side.
TEST_F(TradingScreensSmokeTest, ComponentsOneByOne) {
  useArt(false);
  EXPECT_QML_SMOKE_OK(draw("trading_components", R"(
    Column {
      x: 14; y: 20; width: parent.width - 28; spacing: 12
      TradingHubTopBar { width: parent.width; coins: 2500000; invitesCount: 150 }
      TradingPrimaryActionsRow { width: parent.width; invitesCount: 3; randomTradeLoading: true }
      TradingLowerPanels { width: parent.width; wishlistPreviewIds: ["a", "b"]; statusMessage: " " }
      TradingInlineError { width: parent.width
        message: "A failure on three lines: the trading server could not be reached, so the invite was not sent. Try again." }
      TradingWarningToast { width: parent.width; message: "Invite declined." }
      Row {
        spacing: 8
        CardThumbnail { width: 42; height: 58; cardId: "gold-1" }
        SmallCardThumbnail { width: 42; height: 58; cardId: "gold-2" }
        TradingMiniCardSlot { width: 42; height: 58 }
        TradingCountBadge { count: 7 }
      }
    })",
                           {390, 844}));
}

}  // namespace
}  // namespace ostrel::testing
