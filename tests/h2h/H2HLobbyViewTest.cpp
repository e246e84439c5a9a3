/*
 * Builds the lobby screen from QML text and checks it against a scripted model instead of the real
 * one. A test passes a snippet of property values, screenSource places it inside the model object,
 * and the view binds to the result. Each action on that model appends a string to its calls list,
 * which is how the interaction tests see what a click did. The other tests compare the model's
 * names with the real class and draw a table of states at two sizes, with and without art. The art
 * choice goes through a process-wide pointer, so it has to be set before a screen loads.
 */
#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "h2h/H2HLobbyViewModel.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// A stand-in for the lobby's model with the same names (checked against the real one below):
// plain properties the test sets, and actions that record their calls.
const QByteArray kTestModel = R"(
component H2HLobbyTestModel: QtObject {
    property var calls: []
    function record(name, argument) { calls = calls.concat([argument === undefined ? name : name + ":" + argument]) }

    property bool debugMode: false
    property string authUsername: "ana"
    property string selectedTab: "play"
    property var tabs: [{ tab: "play", badgeText: "" },
                        { tab: "history", badgeText: recentMatches.length > 0 ? String(Math.min(recentMatches.length, 99)) : "" }]
    property var teams: []
    property bool hasSavedTeams: teams.length > 0
    property string selectedTeamId: ""
    property var activeSquadSummary: null
    property var pitchMarkers: []
    property string validationState: "valid"
    property string validationMessage: ""
    property bool isLoadingDependencies: false
    property bool canSendInvite: true
    property bool canFindOpponent: true
    property bool canAcceptInvite: true
    property bool isSearchingRandom: false
    property string randomStatus: "Searching for opponent..."
    property string inviteUsername: ""
    property bool isSendingInvite: false
    property var waitingInviteId: null
    property bool showWaitingInvite: waitingInviteId !== null && waitingInviteId !== undefined
    property var inviteError: null
    property var incomingInvites: []
    property int incomingInviteCount: incomingInvites.length
    property int pendingInviteCount: incomingInvites.filter(i => i.actions === "answer").length
    property var incomingError: null
    property bool hasLoadedIncomingInvites: true
    property bool showInvitesSheet: false
    property var userStats: null
    property var statTiles: [{ title: "Matches", value: "0", accent: H2HLobbyPalette.slate },
                             { title: "Form", value: "0-0-0", accent: H2HLobbyPalette.gold },
                             { title: "GF", value: "0", accent: H2HLobbyPalette.green },
                             { title: "GA", value: "0", accent: H2HLobbyPalette.gold }]
    property bool statsLoading: false
    property var statsError: null
    property var recentMatches: []
    property bool historyLoading: false
    property var historyError: null
    property bool isRefreshingPlay: false
    property bool isRefreshingHistory: false
    property bool showMatch: false
    property QtObject matchViewModel: null
    property var toastMessage: null

    function appear() { record("appear") }
    function disappear() { record("disappear") }
    function close() { record("close") }
    function selectTab(tab) { record("selectTab", tab); selectedTab = tab }
    function selectSquad(id) { record("selectSquad", id) }
    function startRefreshPlayTab() { record("startRefreshPlayTab") }
    function startRefreshHistoryTab() { record("startRefreshHistoryTab") }
    function findOpponent() { record("findOpponent") }
    function startCancelRandomSearch() { record("startCancelRandomSearch") }
    function searchingSheetDismissed() { record("searchingSheetDismissed") }
    function startSendInvite() { record("startSendInvite", inviteUsername) }
    function startCancelOutgoingInvite() { record("startCancelOutgoingInvite") }
    function waitingSheetDismissed() { record("waitingSheetDismissed"); waitingInviteId = null }
    function openInvitesSheet() { record("openInvitesSheet"); showInvitesSheet = true }
    function invitesSheetShown() { record("invitesSheetShown") }
    function startAcceptInvite(id) { record("startAcceptInvite", id) }
    function startDeclineInvite(id) { record("startDeclineInvite", id) }
    function startOpenInviteMatch(id) { record("startOpenInviteMatch", id) }
    function openReplay(id) { record("openReplay", id) }
    function matchCoverDismissed() { record("matchCoverDismissed") }
}
)";

// A saved squad on the pitch: three found players (one with a long name), one card the lookup
// lacks and one empty slot.
const QByteArray kSquad = R"(
    teams: [{ id: "t1", name: "Night Owls" }, { id: "t2", name: "Second String" }]
    selectedTeamId: "t1"
    activeSquadSummary: ({ name: "Night Owls", formation: "4-3-3", overall: 85, chemistry: 21 })
    pitchMarkers: [
        { id: 0, position: "GK", rating: "84", name: "Strand", hasPlayer: true, x: 0.5, y: 0.92 },
        { id: 5, position: "CM", rating: "86", name: "Castrell", hasPlayer: true, x: 0.22, y: 0.5 },
        { id: 8, position: "LW", rating: "85", name: "Montellano", hasPlayer: true, x: 0.15, y: 0.22 },
        { id: 9, position: "ST", rating: "-", name: "card_404", hasPlayer: false, x: 0.5, y: 0.15 },
        { id: 10, position: "RW", rating: "-", name: "-", hasPlayer: false, x: 0.85, y: 0.22 }
    ]
)";

// Pending invites (one being answered) and accepted ones with and without a match.
const QByteArray kInvites = R"(
    incomingInvites: [
        { inviteID: "p1", senderName: "Rival Manager", subtitle: "Invited you", tint: H2HLobbyPalette.slate, actions: "answer", matchID: "", inFlight: false, canAccept: true },
        { inviteID: "p2", senderName: "Busy Manager", subtitle: "Invited you", tint: H2HLobbyPalette.slate, actions: "answer", matchID: "", inFlight: true, canAccept: true },
        { inviteID: "a1", senderName: "Old Friend", subtitle: "Accepted", tint: H2HLobbyPalette.green, actions: "open", matchID: "m1", inFlight: false, canAccept: true },
        { inviteID: "a2", senderName: "User", subtitle: "Accepted", tint: H2HLobbyPalette.green, actions: "", matchID: "", inFlight: false, canAccept: true }
    ]
)";

// Invites that ended, and a status the lobby does not know.
const QByteArray kEndedInvites = R"(
    incomingInvites: [
        { inviteID: "d1", senderName: "Declined Manager", subtitle: "Declined", tint: H2HLobbyPalette.red, actions: "", matchID: "", inFlight: false, canAccept: true },
        { inviteID: "e1", senderName: "Expired Manager", subtitle: "Expired", tint: H2HLobbyPalette.red, actions: "", matchID: "", inFlight: false, canAccept: true },
        { inviteID: "c1", senderName: "Canceled Manager", subtitle: "Canceled", tint: H2HLobbyPalette.red, actions: "", matchID: "", inFlight: false, canAccept: true },
        { inviteID: "o1", senderName: "Odd Manager", subtitle: "On Hold", tint: H2HLobbyPalette.gold, actions: "", matchID: "", inFlight: false, canAccept: true }
    ]
)";

// Four finished matches, one for each result letter the cards colour differently. m1 and m3 name a
// man of the match while m2 and m4 leave it empty, which lets a test check both forms of the card.
// The row count also feeds the history tab's badge, so adding a row changes the "4" expected
// further down.
const QByteArray kMatches = R"(
    userStats: ({ matchesPlayed: 10, wins: 5, draws: 2, losses: 3, goalsScored: 17, goalsAgainst: 9 })
    statTiles: [{ title: "Matches", value: "10", accent: H2HLobbyPalette.slate },
                { title: "Form", value: "5-2-3", accent: H2HLobbyPalette.gold },
                { title: "GF", value: "17", accent: H2HLobbyPalette.green },
                { title: "GA", value: "9", accent: H2HLobbyPalette.gold }]
    recentMatches: [
        { matchID: "m1", letter: "W", letterColor: H2HLobbyPalette.green, timeText: "Nov 14, 2023, 10:13 PM", title: "Night Owls vs Harbour Town Athletic Football Club Reserves", scoreText: "3-1", ovrText: "85-83", chemText: "21-30", motm: "Rafa Montell" },
        { matchID: "m2", letter: "D", letterColor: H2HLobbyPalette.goldLight, timeText: "Unknown time", title: "Rivals vs Night Owls", scoreText: "2-2", ovrText: "88-85", chemText: "33-21", motm: "" },
        { matchID: "m3", letter: "L", letterColor: H2HLobbyPalette.red, timeText: "Nov 15, 2023, 9:00 AM", title: "Night Owls vs Giants", scoreText: "0-4", ovrText: "85-90", chemText: "21-25", motm: "Ivo Sarrat" },
        { matchID: "m4", letter: "R", letterColor: Qt.rgba(1, 1, 1, 0.75), timeText: "Nov 16, 2023, 8:00 PM", title: "Someone vs Someone Else", scoreText: "1-0", ovrText: "80-81", chemText: "10-12", motm: "" }
    ]
)";

// Joins the model component, the state and the view into one QML document. modelState lands inside
// the H2HLobbyTestModel object, so it must be a list of property bindings separated by newlines or
// semicolons, and it overrides the defaults declared above. QML refuses to load an object that
// binds one property twice, so two snippets can be joined only if they set different properties.
QByteArray screenSource(const QByteArray& modelState) {
  return "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.H2H\nItem {\n  id: root\n" + kTestModel +
         "\n  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
         "  Component.onCompleted: Motion.reduceMotion = true\n"
         "  H2HLobbyTestModel { id: lobbyModel; objectName: 'lobbyModel'\n" +
         modelState +
         "\n  }\n  H2HLobbyView { objectName: 'lobbyView'; anchors.fill: parent; model: lobbyModel "
         "}"
         "\n}\n";
}

// Supplies the two image caches a screen can draw from, one over the real bundle resources and one
// over an empty folder, and keeps the global icon cache pointer valid for the length of a test.
class H2HLobbyViewTest : public ::testing::Test {
protected:
  // The global pointer may refer to images_ or noImages_, which are destroyed right after this
  // body runs. Clearing it here keeps it from dangling into the next test. A derived fixture's
  // destructor runs earlier, so a view torn down there still finds its cache.
  ~H2HLobbyViewTest() override { BundleIcons::cache() = nullptr; }

  // Swaps the pointer behind BundleIcons::cache(). Call it before loading a screen, so that the
  // screen's icons come from the chosen cache.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // Members are built in declaration order and several take references to earlier ones: settings_
  // needs the folder path, placeholders_ needs bundle_ and settings_, and images_ needs all three.
  // Reordering them would hand a constructor an object that does not exist yet.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  // Nothing is written into this folder, so the bundle opened on it further down has no images to
  // offer.
  QTemporaryDir emptyBundle_;
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, settings_};
  BundleImageCache noImages_{missingBundle_, settings_, noPlaceholders_};
};

// Every name the stand-in model offers is one the lobby's real model offers, so the screen
// tested here binds to the real one's names.
TEST_F(H2HLobbyViewTest, TheTestModelSpeaksTheRealModelsNames) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  // An inline component cannot be the document's root object, so the model is declared inside an
  // Item and created as the value of property m.
  component.setData("import QtQuick\nimport Ostrel.H2H\nItem {\n" + kTestModel +
                        "\nproperty QtObject m: H2HLobbyTestModel {}\n}\n",
                    QUrl(QStringLiteral("inline:/model.qml")));
  ASSERT_TRUE(waitUntil([&] { return !component.isLoading(); }));
  // Declared after the engine, so the object tree is destroyed before the engine that runs its
  // bindings.
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << qPrintable(component.errorString());
  QObject* model = root->property("m").value<QObject*>();
  ASSERT_TRUE(model);
  const QMetaObject* test = model->metaObject();
  const QMetaObject& real = H2HLobbyViewModel::staticMetaObject;
  int properties = 0;
  // Starting at propertyOffset skips what the model inherits from QtObject, such as objectName,
  // and leaves the properties declared in the QML text.
  for (int i = test->propertyOffset(); i < test->propertyCount(); ++i) {
    const QByteArray name = test->property(i).name();
    // The call log belongs to the test model alone, so the real model is not expected to have it.
    if (name == "calls") continue;
    EXPECT_GE(real.indexOfProperty(name.constData()), 0) << name.constData();
    ++properties;
  }
  // Without this count the loop would pass just as well if it had found no properties to compare.
  EXPECT_GT(properties, 30) << "the stand-in's own properties were read";
  // Gathers the real class's method names, inherited ones included. Names are all that is
  // compared: argument lists are ignored, and a name that exists only on the real model is not
  // reported.
  QSet<QByteArray> realMethods;
  for (int i = 0; i < real.methodCount(); ++i) realMethods.insert(real.method(i).name());
  for (int i = test->methodOffset(); i < test->methodCount(); ++i) {
    const QMetaMethod method = test->method(i);
    // QML adds a change signal for each declared property, such as teamsChanged, and those are
    // dropped here because their type is Signal. The record helper is dropped because it exists
    // only for the test.
    if (method.methodType() != QMetaMethod::Method || method.name() == "record") continue;
    EXPECT_TRUE(realMethods.contains(method.name())) << method.name().constData();
  }
}

// Loads each of the 18 states at two sizes, with and without art, which makes 72 screens.
TEST_F(H2HLobbyViewTest, EveryStateDrawsAtBothSizesWithAndWithoutArt) {
  struct Case {
    const char* name;
    QByteArray state;
  };
  // Each state holds only what differs from the model's defaults. Where a snippet is followed by
  // one of the shared blocks, a semicolon or newline has to separate them. The last case edits a
  // copy of kInvites, since replace changes the array it is called on and the shared constant must
  // keep its value for other tests.
  const Case cases[] = {
      {"h2h_lobby_play_no_squad",
       "canSendInvite: false; canFindOpponent: false; canAcceptInvite: false"},
      {"h2h_lobby_play_squads_none_active",
       "teams: [{ id: 't1', name: 'Night Owls' }]; canSendInvite: false; canFindOpponent: false"},
      {"h2h_lobby_play_squad", kSquad + "inviteUsername: 'rival'"},
      {"h2h_lobby_play_sending",
       kSquad + "inviteUsername: 'rival'; isSendingInvite: true; canSendInvite: false"},
      {"h2h_lobby_play_outcome_and_pending",
       kSquad + "inviteError: 'Invite declined.'; incomingInvites: [{ inviteID: 'p1' }]"},
      {"h2h_lobby_searching_sheet",
       kSquad + "isSearchingRandom: true; randomStatus: 'Network issue, retrying...'; "
                "canFindOpponent: false; canSendInvite: false"},
      {"h2h_lobby_waiting_sheet",
       kSquad + "waitingInviteId: 'inv-1'; canFindOpponent: false; canSendInvite: false"},
      {"h2h_lobby_toast", kSquad + "toastMessage: 'You have 3 invites'"},
      {"h2h_lobby_history_empty", "selectedTab: 'history'"},
      {"h2h_lobby_history_loading", "selectedTab: 'history'; historyLoading: true;" + kMatches},
      {"h2h_lobby_history_matches", "selectedTab: 'history'\n" + kMatches},
      {"h2h_lobby_history_error",
       "selectedTab: 'history'; historyError: 'Network unavailable for User'\n" + kMatches},
      {"h2h_lobby_history_empty_error",
       "selectedTab: 'history'; historyError: 'Missing game session'"},
      {"h2h_lobby_invites_empty", "showInvitesSheet: true"},
      {"h2h_lobby_invites_empty_error",
       "showInvitesSheet: true; incomingError: 'Could not reach the server'"},
      {"h2h_lobby_invites_statuses", kSquad + "showInvitesSheet: true\n" + kInvites},
      {"h2h_lobby_invites_ended", kSquad + "showInvitesSheet: true\n" + kEndedInvites},
      {"h2h_lobby_invites_accept_disabled",
       kSquad + "showInvitesSheet: true; canAcceptInvite: false\n" +
           QByteArray(kInvites).replace("canAccept: true", "canAccept: false")},
  };
  // One narrow portrait window and one wide landscape window. The widths fall on either side of
  // the 700 used below to name the result.
  for (const QSize size : {QSize(390, 844), QSize(1024, 768)}) {
    for (const bool art : {true, false}) {
      useArt(art);
      // Keeps the four runs of a state apart by name: the toast state at 390 wide without art
      // becomes h2h_lobby_toast_compact_no_art.
      const QString suffix =
          QString(size.width() > 700 ? "_regular" : "_compact") + (art ? "" : "_no_art");
      for (const Case& c : cases) {
        // Adds the state and variant to a failure message, which would otherwise show just the
        // same line inside the loops.
        SCOPED_TRACE(std::string(c.name) + suffix.toStdString());
        QmlSmokeOptions options;
        options.size = size;
        EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(QString::fromLatin1(c.name) + suffix,
                                               screenSource(c.state), options));
      }
    }
  }
}

// The lobby in a window over the stand-in model, tapped as a player taps it.
class H2HLobbyViewInteractionTest : public H2HLobbyViewTest {
protected:
  // Loads the screen with the given state, shows it in window_ and stores the model for later
  // checks. It returns void because the ASSERT macros inside it require that. Call it first in a
  // test, since tap, find and calls depend on the window and model it sets up.
  void open(const QByteArray& state, QSize size = QSize(390, 844)) {
    useArt(false);
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(screenSource(state), QUrl(QStringLiteral("inline:/lobby.qml")));
    ASSERT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    view_.reset(component.create());
    auto* item = qobject_cast<QQuickItem*>(view_.get());
    ASSERT_TRUE(item) << qPrintable(component.errorString());
    ASSERT_TRUE(showInWindow(window_, *item, size));
    // The model is looked up by the objectName that screenSource gives it. view_ owns it, so the
    // pointer is valid only as long as view_ holds this screen.
    model_ = view_->findChild<QObject*>(QStringLiteral("lobbyModel"));
    ASSERT_TRUE(model_);
  }

  // Destroys the screen while the engine, the window and the base fixture's image caches still
  // exist, then runs the events its teardown posted before those go too.
  ~H2HLobbyViewInteractionTest() override {
    view_.reset();
    processPostedEvents();
  }

  static void processPostedEvents() { QCoreApplication::processEvents(); }

  // Searches from the window's content item instead of the view's root, so items placed next to
  // the view in the window can be found as well.
  QQuickItem* find(const QString& name) const { return findIn(window_.contentItem(), name); }
  // Walks the visual tree depth first and returns the first visible match. Hidden items are passed
  // over, so a null result means either absent or not visible, and tests use it to check that
  // something is not on screen. A null starting item gives null, which lets a lookup inside a row
  // be chained onto the search for that row.
  static QQuickItem* findIn(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    if (from->objectName() == name && from->isVisible()) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = findIn(child, name)) return found;
    }
    return nullptr;
  }
  // Clicks the middle of a named item once it is visible and laid out. The item is looked up again
  // after the layout wait, because the screen can change during that wait and the earlier result
  // is not kept.
  void tap(const QString& name) {
    ASSERT_TRUE(waitUntil([&] { return find(name) != nullptr; })) << name.toStdString();
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    QQuickItem* target = find(name);
    ASSERT_TRUE(target) << name.toStdString();
    // The centre is computed in the item's own coordinates and then mapped to the window. An
    // unscaled 100 by 40 item at (20, 100) is clicked at (70, 120).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    // The click goes to the window, not to the item, so normal event delivery decides who receives
    // it. A disabled button can therefore be tapped too, and simply records no call.
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
  }
  // Entries are the bare action name, or the name, a colon and the argument, as in
  // selectTab:history. The list is not cleared during a test, so a call stays visible once it has
  // been made.
  QStringList calls() const { return model_->property("calls").toStringList(); }
  bool called(const QString& call) const { return calls().contains(call); }
  // Also succeeds at once if the call was recorded earlier, so it does not prove that the latest
  // tap caused it when the same entry is already in the list.
  bool waitForCall(const QString& call) {
    return waitUntil([&] { return called(call); });
  }

  // The engine is declared first and so destroyed last, after the window and the objects it
  // created.
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> view_;
  QObject* model_ = nullptr;
};

TEST_F(H2HLobbyViewInteractionTest, PlayTabTapsReachTheModel) {
  open(kSquad);
  EXPECT_TRUE(called("appear")) << "the lobby's first load starts when it shows";

  tap("findOpponentButton");
  EXPECT_TRUE(waitForCall("findOpponent"));

  // Typing reaches the model; Send Invite sends what was typed.
  tap("inviteUsernameField");
  // Key events sent to the window go to the item with active focus, so the field needs it before
  // typing starts.
  find("inviteUsernameField")->forceActiveFocus();
  for (const char key : std::string("rival")) QTest::keyClick(&window_, key);
  // The recorded argument is read from the model when Send is tapped, so the typed text has to
  // arrive there first.
  ASSERT_TRUE(waitUntil([&] { return model_->property("inviteUsername").toString() == "rival"; }));
  tap("sendInviteButton");
  EXPECT_TRUE(waitForCall("startSendInvite:rival"));

  // The chooser lists the saved squads; picking one selects it by id.
  tap("squadChooser");
  ASSERT_TRUE(waitUntil([&] {
    auto* menu = view_->findChild<QObject*>(QStringLiteral("squadMenu"));
    return menu && menu->property("opened").toBool();
  }));
  QObject* menu = view_->findChild<QObject*>(QStringLiteral("squadMenu"));
  // Raises the menu's triggered signal directly instead of clicking a row. The index counts from
  // zero, so 1 is the second team in kSquad, whose id is t2.
  QMetaObject::invokeMethod(menu, "triggered", Q_ARG(int, 1));
  EXPECT_TRUE(waitForCall("selectSquad:t2"));

  tap("tab_history");
  EXPECT_TRUE(waitForCall("selectTab:history"));
  // The test model's selectTab also changes selectedTab, and that is what makes the view switch to
  // the history content.
  ASSERT_TRUE(waitUntil([&] { return find("replayBoard") != nullptr; }));
  EXPECT_EQ(find("activeSquadCard"), nullptr);

  tap("lobbyCloseButton");
  EXPECT_TRUE(waitForCall("close"));
}

TEST_F(H2HLobbyViewInteractionTest, DisabledButtonsSendNothing) {
  // The username is filled in so that an empty field cannot be what keeps the invite button from
  // sending.
  open("canFindOpponent: false; canSendInvite: false; inviteUsername: 'rival'");
  tap("findOpponentButton");
  tap("sendInviteButton");
  // Clicks are delivered in order, so once close has been recorded, a call from the two earlier
  // taps would be in the list as well. That is what gives the negative checks below their meaning.
  tap("lobbyCloseButton");
  ASSERT_TRUE(waitForCall("close"));
  EXPECT_FALSE(called("findOpponent"));
  EXPECT_FALSE(called("startSendInvite:rival"));
}

TEST_F(H2HLobbyViewInteractionTest, AUsernameOfSpacesKeepsSendDisabled) {
  // canSendInvite keeps its default of true here, so the three spaces in the field are the one
  // thing that can hold the button back.
  open(kSquad + "inviteUsername: '   '");
  tap("sendInviteButton");
  tap("lobbyCloseButton");
  ASSERT_TRUE(waitForCall("close"));
  EXPECT_FALSE(called("startSendInvite:   "));
}

TEST_F(H2HLobbyViewInteractionTest, InviteRowsAnswerOpenAndCloseTheSheet) {
  open(kSquad + kInvites);
  tap("invitesButton");
  ASSERT_TRUE(waitForCall("openInvitesSheet"));
  ASSERT_TRUE(waitForCall("invitesSheetShown")) << "the sheet loads each time it shows";

  // Set by the wait below, which holds the test until the sheet has created its rows.
  QQuickItem* pending = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (pending = find("inviteRow_p1")) != nullptr; }));
  // Rows repeat the same button names, so the search starts at the row. A search of the whole
  // window would return the first visible match, whichever row it sits in.
  const auto tapIn = [&](const QString& row, const QString& button) {
    QQuickItem* target = findIn(find(row), button);
    ASSERT_TRUE(target) << row.toStdString() << "/" << button.toStdString();
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    QTest::mouseClick(
        &window_, Qt::LeftButton, {},
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
  };
  tapIn("inviteRow_p1", "acceptButton");
  EXPECT_TRUE(waitForCall("startAcceptInvite:p1"));
  tapIn("inviteRow_p1", "declineButton");
  EXPECT_TRUE(waitForCall("startDeclineInvite:p1"));
  tapIn("inviteRow_a1", "openButton");
  // The action is given the invite's id, a1, and not the match id m1 that the same row carries.
  EXPECT_TRUE(waitForCall("startOpenInviteMatch:a1"));
  // An answer in flight disables both buttons of its row only.
  tapIn("inviteRow_p2", "acceptButton");
  tapIn("inviteRow_p2", "declineButton");
  EXPECT_EQ(findIn(find("inviteRow_a2"), "openButton"), nullptr) << "no match id, no Open";

  tap("invitesCloseButton");
  // No function of the test model sets showInvitesSheet back to false, so this shows that the view
  // writes the property itself when the sheet closes. It also means the taps on p2 have been
  // handled before they are checked below.
  ASSERT_TRUE(waitUntil([&] { return !model_->property("showInvitesSheet").toBool(); }));
  EXPECT_FALSE(called("startAcceptInvite:p2"));
  EXPECT_FALSE(called("startDeclineInvite:p2"));
}

TEST_F(H2HLobbyViewInteractionTest, SheetsCancelByButtonAndTellASwipe) {
  open(kSquad);
  // The test model's findOpponent only records its call, so the test sets the searching state
  // itself, as it does for each later change in this test.
  model_->setProperty("isSearchingRandom", true);
  auto* searching = view_->findChild<QObject*>(QStringLiteral("searchingSheet"));
  ASSERT_TRUE(waitUntil([&] { return searching->property("opened").toBool(); }));
  // Both status sheets name their button statusSheetAction. The search returns the visible one, so
  // one sheet has to be closed before the other's button is tapped.
  tap("statusSheetAction");
  ASSERT_TRUE(waitForCall("startCancelRandomSearch"));
  // Cancelling only records a call, so the sheet stays open until the property changes. Unlike the
  // waiting sheet below, this one reports its dismissal even when the model closes it.
  model_->setProperty("isSearchingRandom", false);
  ASSERT_TRUE(waitForCall("searchingSheetDismissed")) << "the sheet going away stops the loop";

  // The waiting sheet closed by the model's answer does not count as a swipe.
  model_->setProperty("waitingInviteId", QStringLiteral("inv-1"));
  auto* sheet = view_->findChild<QObject*>(QStringLiteral("waitingSheet"));
  ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
  tap("statusSheetAction");
  ASSERT_TRUE(waitForCall("startCancelOutgoingInvite"));
  // An empty variant reaches QML as undefined, which showWaitingInvite treats like null, so the
  // sheet closes.
  model_->setProperty("waitingInviteId", QVariant());
  ASSERT_TRUE(waitUntil([&] { return !sheet->property("opened").toBool(); }));
  // Lets any queued work run first, so that a late dismissal call would be recorded before the
  // check that there is none.
  processPostedEvents();
  EXPECT_FALSE(called("waitingSheetDismissed"));

  // Closed by the player (as a swipe does), it tells the model.
  model_->setProperty("waitingInviteId", QStringLiteral("inv-2"));
  ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
  // Closes the sheet while waitingInviteId still holds inv-2. That difference from the case above
  // is what marks the close as the player's.
  QMetaObject::invokeMethod(sheet, "close");
  EXPECT_TRUE(waitForCall("waitingSheetDismissed"));
}

TEST_F(H2HLobbyViewInteractionTest, HistoryCardsOpenTheirReplayAndPullRefreshes) {
  open("selectedTab: 'history'\n" + kMatches);
  // The cards are made over the frames after the history shows.
  ASSERT_TRUE(waitUntil([&] { return find("archiveRow_m1") && find("archiveRow_m2"); }));
  tap("archiveRow_m2");
  EXPECT_TRUE(waitForCall("openReplay:m2"));
  // m2 has an empty motm and m1 has a name, so the pair covers the chip both hidden and shown.
  EXPECT_EQ(findIn(find("archiveRow_m2"), "motmChip"), nullptr) << "no man of the match";
  EXPECT_NE(findIn(find("archiveRow_m1"), "motmChip"), nullptr);

  auto* refresher = view_->findChild<QObject*>(QStringLiteral("lobbyPullToRefresh"));
  ASSERT_TRUE(refresher);
  // Raises the refresh signal without simulating the drag. The history tab is selected, so the
  // view has to pick the history refresh and leave the play one alone.
  QMetaObject::invokeMethod(refresher, "triggered");
  EXPECT_TRUE(waitForCall("startRefreshHistoryTab"));
  EXPECT_FALSE(called("startRefreshPlayTab"));
}

TEST_F(H2HLobbyViewInteractionTest, BadgesAndTheToastFollowTheModel) {
  open(kMatches + kInvites);
  QQuickItem* badge = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (badge = find("bellBadgeText")) != nullptr; }));
  // The bell counts the two pending invites, not the accepted ones.
  EXPECT_EQ(badge->property("text").toString(), "2");
  // The history badge is the number of recent matches capped at 99: the four in kMatches give "4",
  // and 120 would give "99". The play tab's badge text is empty.
  EXPECT_EQ(find("tabBadgeText")->property("text").toString(), "4");

  // With no invites left, pendingInviteCount recomputes to 0 and the bell's badge must go.
  model_->setProperty("incomingInvites", QVariantList());
  ASSERT_TRUE(waitUntil([&] { return find("bellBadge") == nullptr; }));

  // An empty text is still a toast; none hides it.
  model_->setProperty("toastMessage", QString(""));
  ASSERT_TRUE(waitUntil([&] { return find("toastText") != nullptr; }));
  model_->setProperty("toastMessage", QStringLiteral("You have an invite"));
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* text = find("toastText");
    return text && text->property("text").toString() == "You have an invite";
  }));
  // The empty variant means no toast, in contrast to the empty string above, which still shows
  // one.
  model_->setProperty("toastMessage", QVariant());
  EXPECT_TRUE(waitUntil([&] {
    // Uses findChild because find passes over hidden items, and the toast has to be read for its
    // shown property after it has gone.
    auto* toast = view_->findChild<QQuickItem*>(QStringLiteral("lobbyToast"));
    return toast && !toast->property("shown").toBool();
  }));
}

}  // namespace
}  // namespace ostrel::testing
