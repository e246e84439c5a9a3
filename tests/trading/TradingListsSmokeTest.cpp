/*
 * Loads the trading list screens as small QML scenes and expects every load to come back OK. A
 * test fills a fake backend or the settings, builds a view model whose calls go to that fake or to
 * inline coroutines, and hands it to show(), which wraps a QML body in a root item and loads it
 * with a readiness expression. forEachLook() repeats this at both sizes, with and without art. The
 * icon cache is a process-wide pointer into the fixture, and the fixture's settings and fake
 * backend last for a whole test, so a look that changes them must set them up again or put them
 * back.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "FakeTradingCalls.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "net/GRPCLoginService.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "support/QmlSmoke.h"
#include "trading/common/TradingHelpers.h"
#include "trading/invites/TradingInvitesViewModel.h"
#include "trading/profile/TradingBadgePickerViewModel.h"
#include "trading/profile/TradingMessageEditorViewModel.h"
#include "trading/wishlist/TradingWishlistDetailViewModel.h"
#include "trading/wishlist/TradingWishlistPickerViewModel.h"
#include "trading/wishlist/TradingWishlistViewModel.h"

namespace ostrel::testing {
namespace {

const QSize kPhone{390, 844};
const QSize kTablet{1024, 1366};

// Every screen, overlay and sheet of the trading lists, at the phone and the tablet size, with
// the bundle's art and without it.
class TradingListsSmokeTest : public ::testing::Test {
protected:
  // The global pointer refers to a member of this fixture. A destructor body runs before the
  // members are destroyed, so the pointer is cleared while both caches still exist; otherwise the
  // next user of the icons would follow a dangling pointer.
  ~TradingListsSmokeTest() override { BundleIcons::cache() = nullptr; }

  // Both caches live as long as the fixture, so switching looks only moves the pointer.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // `body` is QML inside an Item `root` with `model`; the picture is taken once `ready` holds.
  QmlSmokeResult show(const QString& name, QObject* model, QSize size, const QByteArray& body,
                      const QByteArray& ready = "true") {
    QmlSmokeOptions options;
    options.size = size;
    // A null model is allowed and arrives in QML as a null property; the body and the ready
    // expression must then not read from it.
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    options.readyProperty = QStringLiteral("ready");
    // The ready text becomes a live QML binding, so it is evaluated again whenever a model
    // property it reads changes. The default "true" holds from the start and suits scenes with
    // nothing to wait for. The body is pasted directly inside the root item, so it may add
    // properties and timers as well as child views.
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Trading\n"
        "Item {\n  id: root\n  property QtObject model\n  property bool ready: " +
        ready +
        "\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n" +
        body + "\n}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  // Runs the check four times per base name and gives each run its own name, for example
  // "trading_invites_sent" at the tablet size without art becomes
  // "trading_invites_sent_tablet_no_art". The art is chosen before the check runs, so models and
  // views created inside it already see the right cache.
  template <typename Check>
  void forEachLook(const char* base, Check check) {
    for (const QSize size : {kPhone, kTablet}) {
      for (const bool art : {true, false}) {
        useArt(art);
        const QString name = QString::fromLatin1(base) + (size == kPhone ? "_phone" : "_tablet") +
                             (art ? "" : "_no_art");
        SCOPED_TRACE(name.toStdString());
        check(name, size);
      }
    }
  }

  // The callables capture the fixture, so the returned model must be destroyed before it; the
  // tests keep it in a local variable.
  std::unique_ptr<TradingInvitesViewModel> makeInvites() {
    TradingInvitesViewModel::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.notifications = &notifications_;
    environment.listInvites = [this] { return fake_.listInvites(); };
    environment.getRoom = [this](QString id) { return fake_.getRoom(std::move(id)); };
    environment.sendInvite = [this](QString to) { return fake_.sendInvite(std::move(to)); };
    environment.respondInvite = [this](QString id, QString r) {
      return fake_.respondInvite(std::move(id), std::move(r));
    };
    environment.ensureProfile = [this](QString n, QString s) {
      return fake_.ensureProfile(std::move(n), std::move(s));
    };
    return std::make_unique<TradingInvitesViewModel>(std::move(environment),
                                                     TradingInvitesViewModel::Callbacks{});
  }

  // Appends to the fake's lists, so a second call on the same fixture would double the rows. Times
  // count back from the virtual clock in milliseconds: 120'000 is two minutes, 7'200'000 two hours
  // and 3 * 86'400'000 three days.
  void fillInvites() {
    const qint64 now = clock_.now().toMSecsSinceEpoch();
    trading::Invite a = makeInvite("in-1", "pending");
    a.set_from_display_name("Red Fox");
    a.set_created_at(now - 120'000);
    trading::Invite b = makeInvite("in-2", "accepted", "room-5");
    // A display name with markup characters puts a row on the page whose text could be taken for
    // formatting.
    b.set_from_display_name("<b>Wolf</b>");
    b.set_created_at(now - 7'200'000);
    trading::Invite c = makeInvite("in-3", "pending");
    c.set_from_user_id("someone@example.com");
    for (const auto& invite : {a, b, c}) *fake_.invites.add_incoming() = invite;
    trading::Invite d = makeInvite("out-1", "pending");
    d.set_to_display_name("Bo");
    trading::Invite e = makeInvite("out-2", "declined");
    e.set_to_display_name("Cy");
    e.set_created_at(now - 3 * 86'400'000LL);
    for (const auto& invite : {d, e}) *fake_.invites.add_outgoing() = invite;
    // The last argument is the same user name that the callers store as current_username.
    recordRecentTradePartner(settings_, "dave", "ana");
    recordRecentTradePartner(settings_, "carol@example.com", "ana");
  }

  // Members are built in the order written and destroyed in reverse, and later ones hold on to
  // earlier ones: the settings file lies in this directory, and the fake takes the clock. Keep the
  // order when adding members.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  VirtualClock clock_;
  NotificationCenter notifications_;
  FakeTradingCalls fake_{clock_};

  // An empty directory acts as a bundle without resources, so the second cache has no bundled
  // images to find.
  QTemporaryDir emptyBundle_;
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, settings_};
  BundleImageCache noImages_{missingBundle_, settings_, noPlaceholders_};
};

// The view binds to root.model because a plain "model" there would name the view's own property.
// The braces balance, so more QML can be appended after this text.
const QByteArray kInvitesPage =
    "  NavigationStack { anchors.fill: parent\n"
    "    initialItem: Component { TradingInvitesView { model: root.model } } }";

TEST_F(TradingListsSmokeTest, InvitesScreenTabsEmptyErrorWaitingAndToast) {
  settings_.setValue(QStringLiteral("current_username"), "ana");
  fillInvites();
  struct Case {
    const char* name;
    bool filled;
    const char* setUp;  // C++ side, after the load
  };
  const Case cases[] = {
      {"trading_invites_incoming", true, ""},       {"trading_invites_sent", true, "sent"},
      {"trading_invites_empty", false, ""},         {"trading_invites_error", true, "error"},
      {"trading_invites_waiting", true, "waiting"}, {"trading_invites_toast", true, "toast"},
  };
  for (const Case& c : cases) {
    forEachLook(c.name, [&](const QString& name, QSize size) {
      // The empty case clears the shared fake, so the lists are copied here and put back after the
      // picture. The failure is reset on entry instead, because the error case leaves it set and
      // the waiting case follows it.
      const trading::ListInvitesResponse saved = fake_.invites;
      fake_.listFailure.reset();
      if (!c.filled) fake_.invites.Clear();
      auto model = makeInvites();
      const QString setUp = QString::fromLatin1(c.setUp);
      if (setUp == "sent") model->setSelectedTab("outgoing");
      if (setUp == "error")
        fake_.listFailure = AppError("FAILURE", 14, "FAILURE UNAVAILABLE: down");
      if (setUp == "waiting") {
        model->setInviteUserId("Bo");
        model->sendInviteFromField();
      }
      if (setUp == "toast")
        model->showInviteToast("Message removed. Profanity is not allowed in trading.");
      // The sent case also waits for incoming rows: one response carries both lists, so their
      // arrival shows that the outgoing ones are there too. The empty case has no row to wait for.
      const QByteArray ready = setUp == "error" ? "model.errorMessage !== undefined"
                               : c.filled       ? "model.incoming.length > 0"
                                                : "true";
      const auto result = show(name, model.get(), size, kInvitesPage, ready);
      EXPECT_QML_SMOKE_OK(result);
      fake_.invites = saved;
    });
  }
}

// A room joined from a row and closed again: its leaving view reads no undefined room id.
TEST_F(TradingListsSmokeTest, AJoinedRoomThatClosesAgain) {
  settings_.setValue(QStringLiteral("current_username"), "ana");
  fillInvites();
  auto model = makeInvites();
  // The first timer starts once rows exist, joins the room named by the accepted invite and starts
  // the closer, whose running state stops the first timer. 100 ms later the closer leaves the room
  // and sets roomClosed, which keeps the first timer from joining again and also serves as the
  // ready condition.
  const QByteArray body = kInvitesPage +
                          "\n  property bool roomClosed: false\n"
                          "  Timer { interval: 10; running: root.model.incoming.length > 0 && "
                          "!root.roomClosed && !closer.running\n"
                          "    onTriggered: { root.model.joinRoom('room-5'); closer.start() } }\n"
                          "  Timer { id: closer; interval: 100\n"
                          "    onTriggered: { root.model.closeRoom(); root.roomClosed = true } }";
  const auto result = show("trading_invites_room_closed", model.get(), kPhone, body, "roomClosed");
  EXPECT_QML_SMOKE_OK(result);
}

TEST_F(TradingListsSmokeTest, SearchSheetRandomSearchAndWaitingOverlays) {
  struct Case {
    const char* name;
    QByteArray body;
  };
  // These views need no model. Where a coloured rectangle is present it is declared first, so it
  // is painted behind the view.
  const Case cases[] = {
      {"trading_search_sheet",
       "  Rectangle { anchors.fill: parent; color: '#222' }\n"
       "  TradingSearchByUsernameSheet { anchors.bottom: parent.bottom; width: parent.width; "
       "height: 240 }"},
      {"trading_random_search",
       "  TradingRandomSearchOverlay { anchors.fill: parent; status: 'Searching for a partner...' "
       "}"},
      {"trading_invite_waiting",
       "  Rectangle { anchors.fill: parent; color: '#335' }\n"
       "  TradingInviteWaitingView { anchors.fill: parent }"},
  };
  for (const Case& c : cases) {
    forEachLook(c.name, [&](const QString& name, QSize size) {
      EXPECT_QML_SMOKE_OK(show(name, nullptr, size, c.body));
    });
  }
}

TEST_F(TradingListsSmokeTest, BadgePickerAndMessageEditor) {
  // Two code points that combine into one symbol, taking four UTF-16 units in the string.
  QString badge = QStringLiteral("\U0001F1EC\U0001F1E7");
  QString message = QStringLiteral("Looking for icons ");
  // The bindings read and write the local strings by reference, so the strings must outlive the
  // models. Each look builds a new model, but text written through a binding would carry over to
  // the next look.
  TextBinding badgeBinding{[&] { return badge; }, [&](QString text) { badge = text; }};
  TextBinding messageBinding{[&] { return message; }, [&](QString text) { message = text; }};
  forEachLook("trading_badge_picker", [&](const QString& name, QSize size) {
    TradingBadgePickerViewModel model(badgeBinding, [] {});
    EXPECT_QML_SMOKE_OK(show(name, &model, size,
                             "  NavigationStack { anchors.fill: parent\n"
                             "    initialItem: Component { TradingBadgePickerView { model: "
                             "root.model } } }"));
  });
  forEachLook("trading_message_editor", [&](const QString& name, QSize size) {
    TradingMessageEditorViewModel model(messageBinding, {}, 40);
    EXPECT_QML_SMOKE_OK(show(name, &model, size,
                             "  NavigationStack { anchors.fill: parent\n"
                             "    initialItem: Component { TradingMessageEditorView { model: "
                             "root.model } } }"));
  });
}

TEST_F(TradingListsSmokeTest, AnotherTradersWishlistWithItemsAndWithAnError) {
  for (const bool fails : {false, true}) {
    forEachLook(
        fails ? "trading_wishlist_detail_error" : "trading_wishlist_detail",
        [&](const QString& name, QSize size) {
          // A new fake for each look keeps wishlist items from piling up. It is declared before
          // the model that calls it, so it is destroyed after it.
          FakeTradingCalls calls(clock_);
          // The lookup below knows only "100". The ready expression still expects two items, so a
          // card with no player record must stay in the list.
          for (const char* id : {"100", "200"}) calls.wishlist.add_items()->set_card_id(id);
          if (fails)
            calls.wishlistFailure = AppError("FAILURE", 5, "FAILURE NOT_FOUND: bob@example.com");
          TradingWishlistDetailViewModel::Environment environment;
          environment.getWishlist = [&](QString id) { return calls.getWishlist(std::move(id)); };
          // The lambda captures nothing, so the coroutine does not depend on the closure object
          // staying alive.
          environment.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
            PlayerRecord record;
            record.id = "100";
            record.name = "Ana Alta";
            co_return buildPlayerLookup(PlayerList({record}));
          };
          TradingWishlistDetailViewModel model(environment, "bob", "Bob Trades");
          EXPECT_QML_SMOKE_OK(show(
              name, &model, size,
              "  NavigationStack { anchors.fill: parent\n"
              "    initialItem: Component { TradingWishlistDetailView { model: root.model } } }",
              fails ? "model.errorMessage !== undefined" : "model.items.length === 2"));
        });
  }
}

// Gives ids "101" to "112" with ratings falling from 92 to 81. The five colours repeat, so "gold"
// falls on indexes 0, 5 and 10, which are ids "101", "106" and "111". The wishlist tests take
// their card ids from this range.
PlayerList smokePlayers() {
  std::vector<PlayerRecord> records;
  const char* colours[] = {"gold", "rare_gold", "icon", "toty", "silver"};
  for (int i = 0; i < 12; ++i) {
    PlayerRecord record;
    record.id = std::to_string(101 + i);
    record.name = "Player " + std::to_string(i + 1);
    record.rating = 92 - i;
    record.color = colours[i % 5];
    records.push_back(record);
  }
  return PlayerList(std::move(records));
}

TEST_F(TradingListsSmokeTest, OwnWishlistEmptyAndFilledAndItsAddScreen) {
  struct Case {
    const char* name;
    QStringList stored;
    bool addScreen;
    bool chips;
  };
  const Case cases[] = {
      {"trading_wishlist_empty", {}, false, false},
      {"trading_wishlist_filled", {"101", "103", "105", "107"}, false, false},
      {"trading_wishlist_add", {"101"}, true, false},
      {"trading_wishlist_add_colors", {"101"}, true, true},
  };
  for (const Case& c : cases) {
    forEachLook(c.name, [&](const QString& name, QSize size) {
      settings_.setValue(QStringLiteral("current_username"), "ana");
      // The list is stored before the model is built and under the current user name, so that the
      // model can find it when it loads.
      saveLocalWishlist(settings_, c.stored, "ana");
      TradingWishlistViewModel::Environment environment;
      environment.settings = &settings_;
      environment.loadPlayers = []() -> QCoro::Task<PlayerList> { co_return smokePlayers(); };
      environment.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
        co_return std::vector<CardCount>{{"102", 1}, {"104", 3}};
      };
      environment.warmCardImage = [](QString) -> QCoro::Task<void> { co_return; };
      environment.updateWishlist = [](std::vector<trading::WishlistItem>) -> QCoro::Task<void> {
        co_return;
      };
      TradingWishlistViewModel model(environment, {});
      // With nothing stored the expected length is 0, which an unloaded list could also satisfy;
      // the isLoading term covers that case. Four stored ids give "model.wishlistIds.length === 4
      // && !model.isLoading".
      QByteArray ready = "model.wishlistIds.length === " + QByteArray::number(c.stored.size()) +
                         " && !model.isLoading";
      QByteArray body = "  TradingWishlistView { anchors.fill: parent; model: root.model }";
      if (c.addScreen) {
        // The null test comes first, so the tiles are not read before the add screen has its view
        // model.
        ready += " && model.addViewModel !== null && model.addViewModel.tiles.length > 0";
        // The zero-interval timer fires from the event loop rather than while the scene is being
        // created. The add screen must be opened before the colour calls, since they go through
        // the addViewModel that the ready expression allows to be null until then.
        body += QByteArray(
                    "\n  Timer { running: true; interval: 0; onTriggered: {"
                    " root.model.openAddScreen();") +
                (c.chips ? " root.model.addViewModel.toggleColorPicker();"
                           " root.model.addViewModel.selectColor('gold');"
                         : "") +
                " } }";
      }
      EXPECT_QML_SMOKE_OK(show(name, &model, size, body, ready));
    });
  }
}

TEST_F(TradingListsSmokeTest, PartnerWishlistPickerWithCardsEmptyAndFailing) {
  struct Case {
    const char* name;
    int items;
    bool fails;
    const char* ready;
  };
  // The ready expressions tell the outcomes apart: five cells, the empty text, or an error
  // message. Waiting only for the end of loading would let one outcome pass for another.
  const Case cases[] = {
      {"trading_wishlist_picker", 5, false, "model.cells.length === 5"},
      {"trading_wishlist_picker_empty", 0, false, "model.emptyText === 'No wishlist items.'"},
      {"trading_wishlist_picker_error", 0, true, "model.errorMessage !== undefined"},
  };
  for (const Case& c : cases) {
    forEachLook(c.name, [&](const QString& name, QSize size) {
      FakeTradingCalls calls(clock_);
      for (int i = 0; i < c.items; ++i) {
        // Five items give ids "101" to "105", all known to smokePlayers(). The counts passed to
        // the model name only the first three, so the scene mixes cards with and without an entry,
        // and all five must still produce cells.
        calls.wishlist.add_items()->set_card_id(std::to_string(101 + i));
      }
      if (c.fails) calls.wishlistFailure = AppError("FAILURE", 14, "FAILURE UNAVAILABLE: down");
      TradingWishlistPickerViewModel::Environment environment;
      environment.getWishlist = [&](QString id) { return calls.getWishlist(std::move(id)); };
      environment.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
        co_return buildPlayerLookup(smokePlayers());
      };
      TradingWishlistPickerViewModel model(environment, QString("bob"),
                                           {{"101", 2}, {"102", 1}, {"103", 5}}, {}, {});
      EXPECT_QML_SMOKE_OK(show(name, &model, size,
                               "  TradingWishlistPickerView { anchors.fill: parent; model: "
                               "root.model }",
                               c.ready));
    });
  }
}

}  // namespace
}  // namespace ostrel::testing
