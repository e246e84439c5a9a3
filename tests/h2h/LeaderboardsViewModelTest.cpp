/*
 * Checks the leaderboards at two levels: the free functions that turn replies into display rows
 * and error texts, and the model that loads five boards and exposes the selected one. The model
 * tests share one path: prepare settings, server data or scripted reads, call makeModel, then
 * appearAndLoad, and compare the model's properties per scope. The fixture keeps one model at a
 * time, while its settings, servers and virtual clock live for the whole test, so what one pass of
 * a case loop stores there is still present in the next.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "h2h/LeaderboardRows.h"
#include "h2h/LeaderboardsKeys.h"
#include "h2h/LeaderboardsViewModel.h"
#include "messages/games.pb.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/GrpcCall.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/LocalGameFixture.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"
#include "testing/standalone/HostileReplies.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Shaped like an e-mail address, so the boards show this user as "User" while the model still has
// to recognise the row as the user's own.
const QString kUser = QStringLiteral("ana@example.com");

// Pins the default locale for the rows' number formats.
class ScopedLocale {
public:
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(previous_); }

private:
  // Default construction copies the default locale of that moment. Members are initialised before
  // the constructor body runs, so this holds the locale from before setDefault.
  QLocale previous_;
};

games::LeaderboardEntry pointsEntry(const std::string& username, qint64 points) {
  games::LeaderboardEntry entry;
  entry.set_username(username);
  entry.set_points(points);
  entry.set_display_name("not shown");
  return entry;
}

// The fixed record of 10 points, 3 wins, 1 draw and 2 losses is what the expected "3W 1D 2L" and
// "10 pts" texts rest on. Rank 0 stands for an entry without a rank.
games::H2HLeaderboardEntry h2hEntry(int rank, const std::string& name, const std::string& userId,
                                    int goalDifference = 0) {
  games::H2HLeaderboardEntry entry;
  entry.set_rank(rank);
  entry.set_display_name(name);
  entry.set_user_id(userId);
  entry.set_points(10);
  entry.set_wins(3);
  entry.set_draws(1);
  entry.set_losses(2);
  entry.set_goal_difference(goalDifference);
  return entry;
}

TEST(LeaderboardRowsTest, H2HRowsTakeTheirRankNameAndRecord) {
  struct Case {
    const char* what;
    int index;
    games::H2HLeaderboardEntry entry;
    LeaderboardDisplayRow row;
  };
  // A positive rank in the entry wins over its place: rank 7 at index 0 stays 7. With rank 0 the
  // zero-based index decides, so index 2 gives 3. An empty display name falls back to the user id.
  const Case cases[] = {
      {"no rank of its own, third",
       2,
       h2hEntry(0, "Cleo", "c@x"),
       {3, "Cleo", QStringLiteral("3W 1D 2L \u00B7 GD 0"), "10 pts"}},
      {"rank 7 in first place",
       0,
       h2hEntry(7, "Bo", "b@x", 5),
       {7, "Bo", QStringLiteral("3W 1D 2L \u00B7 GD +5"), "10 pts"}},
      {"no display name",
       0,
       h2hEntry(1, "", "user-id", -2),
       {1, "user-id", QStringLiteral("3W 1D 2L \u00B7 GD -2"), "10 pts"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(h2hDisplayRow(c.index, c.entry), c.row);
  }
  EXPECT_EQ(signedNumberText(1), "+1");
  EXPECT_EQ(signedNumberText(0), "0");
  EXPECT_EQ(signedNumberText(-3), "-3");
  // The largest 32-bit value, 2147483647, is shortened to 2.1B and keeps its plus sign.
  EXPECT_EQ(signedNumberText(std::numeric_limits<std::int32_t>::max()), "+2.1B");
  EXPECT_EQ(signedNumberText(std::numeric_limits<std::int32_t>::min()), "-");
  // The identifier joins rank, name and score and leaves the detail "d" out. The outer parentheses
  // keep the macro from splitting its argument at the commas inside the braces.
  EXPECT_EQ((LeaderboardDisplayRow{4, "Ana", "d", "12"}.identifier()), "4-Ana-12");
}

TEST(LeaderboardRowsTest, ANameThatIsOrHoldsAnEmailAddressShowsUserAsInTheLobby) {
  // Just the address is replaced, so text around it stays, as in "Ana (User)". A domain without a
  // dot, as in "ana@localhost", does not count as an address and is shown unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"ana@example.com", "User"},
      {"Ana.Trades+1@Mail.Example.org", "User"},
      {"Ana (ana@example.com)", "Ana (User)"},
      {"Ana Trades", "Ana Trades"},
      {"ana@localhost", "ana@localhost"},
      {"", ""},
  };
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(leaderboardShownName(QString::fromUtf8(name)), QString::fromUtf8(shown));
  }
}

TEST(LeaderboardRowsTest, ScoresFollowTheirBoardsFormatWhateverTheLocale) {
  const std::vector<games::LeaderboardEntry> big{pointsEntry("ana", 1234567)};
  struct Case {
    const char* locale;
    const char* trading;
    const char* shortened;
  };
  // French groups digits with U+202F, the narrow no-break space, so the expected text spells it as
  // an escape instead of a look-alike blank.
  const Case cases[] = {{"en_US", "1,234,567", "1.2M"},
                        {"de_DE", "1.234.567", "1,2M"},
                        {"fr_FR", "1\u202F234\u202F567", "1,2M"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Lives for one pass of the loop, so the earlier default locale is back before the next case
    // and before the checks after the loop.
    const ScopedLocale locale{QLocale(QString::fromLatin1(c.locale))};
    const LeaderboardDisplayRow trading = tradingRows(big).front();
    EXPECT_EQ(trading.score, QString::fromUtf8(c.trading));
    EXPECT_EQ(trading.detail, "Net coins");
    EXPECT_EQ(packRows(big).front().score, QString::fromUtf8(c.shortened))
        << "packs never group; a long figure is shortened in the locale's way";
    // The largest six-digit number is still written in full and without grouping, while 1234567
    // above is already shortened to 1.2M.
    EXPECT_EQ(packRows({pointsEntry("ana", 999999)}).front().score, "999999");
    EXPECT_EQ(packRows(big).front().detail, "Opened today");
    // "." as the decimal separator, also where the locale writes ",".
    EXPECT_EQ(collectionPercentText(8750), "87.50%");
  }
  // The input counts hundredths of a percent, so 8750 reads as 87.50%. Values outside 0 to 10000
  // are clamped: -5 gives 0.00% and 12000 gives 100.00%.
  EXPECT_EQ(collectionPercentText(-5), "0.00%");
  EXPECT_EQ(collectionPercentText(12000), "100.00%");
  EXPECT_EQ(collectionRows({pointsEntry("ana", 1)}).front().score, "0.01%");

  games::KeepyUppyEntry keepy;
  keepy.set_username("bo");
  keepy.set_score(42);
  // The same entry twice makes a tie at 42. The second row still gets rank 2, so equal scores do
  // not share a rank.
  const std::vector<LeaderboardDisplayRow> rows = keepyRows({keepy, keepy});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (LeaderboardDisplayRow{2, "bo", "Best score", "42"})) << "ranked by place";
}

// The session texts are recognised inside a longer message and in either letter case:
// "unauthenticated" appears once as the failure's code and once in capitals within the message of
// another code. Any other failure text here passes through unchanged.
TEST(LeaderboardRowsTest, SessionFailuresAskTheUserToSignIn) {
  const QString signIn = QString(LeaderboardText::signInToView);
  EXPECT_EQ(leaderboardErrorText("Missing game session"), signIn);
  EXPECT_EQ(leaderboardErrorText("FAILURE unauthenticated: Invalid session"), signIn);
  EXPECT_EQ(leaderboardErrorText("FAILURE unavailable: UNAUTHENTICATED peer"), signIn);
  EXPECT_EQ(leaderboardErrorText("FAILURE unavailable: down"), "FAILURE unavailable: down");
}

// The leaderboards' model over the local game and games worlds (TLS on loopback), reached
// through the app's two clients, with settings of its own. Reads can be replaced per board.
class LeaderboardsViewModelTest : public LocalGamesFixture {
protected:
  ~LeaderboardsViewModelTest() override {
    // The model goes first, while the clients and settings of the base fixture it points to still
    // exist. The events it leaves posted are then run before the base is torn down.
    model_.reset();
    processPostedEvents();
  }

  // Hides the base method of the same name, so tests sign in as kUser without naming a user.
  void signIn() { LocalGameFixture::signIn(kUser); }

  // Needs signIn first, because the session token is dereferenced without a check. The score goes
  // through the real client to the games server, so a later load finds it there.
  void submitKeepy(int score) {
    ASSERT_TRUE(awaitTask(gamesClient_->submitEvent(*client_->sessionToken(), kUser, {},
                                                    QStringLiteral("keepy_uppy"), score))
                    .succeeded());
  }

  // Leaves the five read functions unset; the model then fetches its boards through gamesClient,
  // and boardReads can count the requests at the server.
  LeaderboardsViewModel::Environment environment() {
    LeaderboardsViewModel::Environment environment;
    environment.gamesClient = gamesClient_.get();
    environment.settings = &settings_;
    return environment;
  }

  // The new model is built before the assignment destroys the old one. A reference returned by an
  // earlier call is invalid from then on, so tests that loop take a fresh one per pass.
  LeaderboardsViewModel& makeModel(std::optional<LeaderboardsViewModel::Environment> env = {}) {
    model_ = std::make_unique<LeaderboardsViewModel>(env ? std::move(*env) : environment(),
                                                     [this] { ++closes_; });
    return *model_;
  }

  // Shows the screen and waits for its first load.
  void appearAndLoad() {
    model_->appear();
    // The model reports loading from its construction on, so this wait cannot end before the load
    // has begun. It runs the event loop, which the replies need in order to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model_->isLoading(); }, 20000));
  }

  // Counts what the server received, summed over the five board methods. A board whose read is
  // replaced by a scripted reply adds nothing here, and submitted events are not counted either.
  std::size_t boardReads() const {
    std::size_t reads = 0;
    for (const char* method : {"ListH2HLeaderboard", "GetLeaderboard", "GetKeepyUppyLeaderboard",
                               "GetOverallPercentageLeaderboard", "GetTradingProfitLeaderboard"}) {
      reads += gamesServer_.received(std::string("/games.GamesService/") + method).size();
    }
    return reads;
  }

  std::unique_ptr<LeaderboardsViewModel> model_;
  int closes_ = 0;
};

TEST_F(LeaderboardsViewModelTest, ASubmittedKeepyScoreShowsOnTheKeepyBoardWithTheUsersRank) {
  signIn();
  games_.seedDemoBoards();
  submitKeepy(37);  // between the made-up managers' scores
  LeaderboardsViewModel& model = makeModel();
  QSignalSpy board(&model, &LeaderboardsViewModel::boardChanged);
  EXPECT_TRUE(model.isLoading()) << "loading from the start";
  EXPECT_EQ(model.property("contentState").toString(), "list") << "the spinner, not 'No scores'";
  appearAndLoad();
  // A lower bound, because the signal may be sent for the start of the load as well as for the
  // boards that arrive.
  EXPECT_GE(board.count(), 2);
  EXPECT_EQ(boardReads(), 5u);
  EXPECT_TRUE(model.scopeErrors().empty());
  EXPECT_FALSE(model.errorMessage());

  QSignalSpy scope(&model, &LeaderboardsViewModel::selectedScopeChanged);
  model.selectScope(static_cast<int>(LeaderboardScope::keepy));
  EXPECT_EQ(scope.count(), 1);
  EXPECT_EQ(model.property("heroTitle").toString(), "Keepy Uppy");
  EXPECT_EQ(model.property("boardTitle").toString(), "Keepy Uppy");
  EXPECT_EQ(boardReads(), 5u) << "a tab makes no request";

  // The made-up managers plus the signed-in user, whose submitted score adds one row.
  const int rows = GamesWorld::kDemoKeepyManagers + 1;
  EXPECT_EQ(model.property("displayRows").toList().size(), rows);
  EXPECT_EQ(model.property("listedRows").toList().size(), kLeaderboardListedRows);
  EXPECT_EQ(model.property("countText").toString(),
            QString::number(kLeaderboardListedRows) + " shown")
      << "the label counts the rows listed under it";
  const QVariantMap mine = model.property("currentUserRow").toMap();
  EXPECT_EQ(mine.value("name").toString(), "User") << "an e-mail name is masked, yet still known";
  EXPECT_EQ(mine.value("score").toString(), "37");
  EXPECT_EQ(mine.value("detail").toString(), "Best score");
  EXPECT_GT(mine.value("rank").toInt(), kLeaderboardListedRows)
      << "found among all rows, not only the listed ones";
  EXPECT_TRUE(mine.value("isCurrentUser").toBool());

  // The user's own H2H entry comes from the reply's `me`; without a match its rank is 0, and the
  // user is not among the rows.
  model.selectScope(LeaderboardScope::h2h);
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(model.h2hMe());
  EXPECT_EQ(model.h2hMe()->rank(), 0);
  EXPECT_FALSE(model.property("currentUserRow").isValid());
  EXPECT_EQ(model.property("countText").toString(),
            QString::number(GamesWorld::kDemoManagers) + " shown");

  model.close();
  EXPECT_EQ(closes_, 1);
}

TEST_F(LeaderboardsViewModelTest, WithoutASessionOnlyTheH2HBoardAsksToSignIn) {
  struct Case {
    const char* what;
    bool withUnknownSession;
  };
  // The signed-out case has to come first: nothing signs out between passes, so the session of the
  // second case would otherwise still be there.
  const Case cases[] = {
      {"signed out", false},
      {"a session the server does not know", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    games_.seedDemoBoards();
    if (c.withUnknownSession) {
      signIn();
      // Replaces the valid token from signIn with one the server never issued, so the client sends
      // a session that the server turns down.
      client_->restoreSession(QStringLiteral("forgotten-token"));
    }
    LeaderboardsViewModel& model = makeModel();
    appearAndLoad();
    EXPECT_EQ(model.scopeErrors().size(), 1u);
    EXPECT_EQ(model.activeErrorMessage(), QString(LeaderboardText::signInToView));
    EXPECT_EQ(model.property("contentState").toString(), "error");
    // A failure becomes the message of the whole screen when no board has rows. Here the h2h board
    // failed but others are filled, so the error stays on its own tab.
    EXPECT_FALSE(model.errorMessage()) << "other boards have rows";
    model.selectScope(LeaderboardScope::packs);
    EXPECT_FALSE(model.property("activeErrorMessage").isValid());
    EXPECT_EQ(model.displayRows().size(), std::size_t(GamesWorld::kDemoManagers));
  }
}

// Every board answers with one fixed reply or one fixed failure.
struct ScriptedBoards {
  // An unset member means an empty reply, a set one the failure to throw. Designated initialisers
  // must follow this declaration order, which puts collection before trading, unlike the tab
  // order.
  std::optional<std::exception_ptr> h2h, packs, keepy, collection, trading;

  template <class Reply>
  static LeaderboardsViewModel::BoardRead<Reply> read(std::optional<std::exception_ptr> failure) {
    return [failure]() -> QCoro::Task<Reply> {
      // The co_return below makes this lambda a coroutine, so the exception is kept in the
      // returned task and surfaces where the model awaits it, not at the call itself.
      if (failure) std::rethrow_exception(*failure);
      co_return Reply{};
    };
  }

  // Overwrites the five reads and leaves the client and settings of the environment as they were.
  void apply(LeaderboardsViewModel::Environment& environment) const {
    environment.listH2HLeaderboard = read<games::ListH2HLeaderboardResponse>(h2h);
    environment.getLeaderboard = read<games::GetLeaderboardResponse>(packs);
    environment.getKeepyUppyLeaderboard = read<games::GetKeepyUppyLeaderboardResponse>(keepy);
    environment.getOverallPercentageLeaderboard = read<games::GetLeaderboardResponse>(collection);
    environment.getTradingProfitLeaderboard = read<games::GetLeaderboardResponse>(trading);
  }
};

// Empty boards but the keepy board, which answers `keepy`.
LeaderboardsViewModel::Environment withKeepyBoard(LeaderboardsViewModel::Environment env,
                                                  games::GetKeepyUppyLeaderboardResponse keepy) {
  // Comes before the next assignment, since apply also sets the keepy read and would replace the
  // scripted reply.
  ScriptedBoards{}.apply(env);
  env.getKeepyUppyLeaderboard = [keepy]() -> QCoro::Task<games::GetKeepyUppyLeaderboardResponse> {
    games::GetKeepyUppyLeaderboardResponse copy = keepy;
    co_return copy;
  };
  return env;
}

// Packs the failure as an exception_ptr, so that one value can be stored in a case table and
// thrown again by each read that uses it.
std::exception_ptr callFailure(int code, const char* message) {
  return std::make_exception_ptr(GrpcCallFailure(code, QString::fromLatin1(message)));
}

TEST_F(LeaderboardsViewModelTest, FailuresOfEmptyBoardsShowOnTheirBoardOrOnAll) {
  const std::exception_ptr down = callFailure(14, "down");
  const std::exception_ptr unavailable =
      std::make_exception_ptr(GamesGRPCService::makeUnavailableError());
  struct Case {
    const char* what;
    ScriptedBoards boards;
    std::optional<QString> errorMessage;
    // The active text of each board in tab order: h2h, packs, keepy, trading, collection.
    std::array<std::optional<QString>, 5> active;
  };
  // A transport failure, a deadline included, reads as the unavailable text.
  const QString unavailableText = "Games are temporarily unavailable. Please try again.";
  const QString downText = unavailableText;
  // With the packs read failing and no rows anywhere, its text shows on all five tabs. When every
  // board fails, each tab shows its own text: codes 14 and 4 read as the unavailable text, while 5
  // and 13 keep their code name and message.
  const Case cases[] = {
      {"all answer, all empty", {}, std::nullopt, {}},
      {"the pack board fails, the others are empty",
       {.packs = down},
       downText,
       {downText, downText, downText, downText, downText}},
      {"every board fails",
       {.h2h = unavailable,
        .packs = down,
        .keepy = callFailure(4, "slow"),
        .collection = callFailure(13, "broken"),
        .trading = callFailure(5, "gone")},
       unavailableText,
       {unavailableText, downText, unavailableText, QString("FAILURE notFound: gone"),
        QString("FAILURE internalError: broken")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeaderboardsViewModel::Environment env = environment();
    c.boards.apply(env);
    LeaderboardsViewModel& model = makeModel(std::move(env));
    appearAndLoad();
    EXPECT_EQ(model.errorMessage(), c.errorMessage);
    for (std::size_t tab = 0; tab < kLeaderboardScopes.size(); ++tab) {
      // The loop index serves as the scope number too, because kLeaderboardScopes and the expected
      // texts are both in tab order.
      model.selectScope(static_cast<int>(tab));
      SCOPED_TRACE(tabTitle(kLeaderboardScopes[tab]).toStdString());
      EXPECT_EQ(model.activeErrorMessage(), c.active[tab]);
      EXPECT_EQ(model.contentState(), c.active[tab] ? "error" : "empty");
    }
  }
}

TEST_F(LeaderboardsViewModelTest, OnlyTheNewestLoadStoresItsBoards) {
  signIn();
  submitKeepy(10);
  // The second keepy read (the first refresh) takes its reply, then waits 5 s before it ends.
  int keepyReads = 0;
  LeaderboardsViewModel::Environment env = environment();
  GamesGRPCService* games = gamesClient_.get();
  env.getKeepyUppyLeaderboard =
      [this, games, &keepyReads]() -> QCoro::Task<games::GetKeepyUppyLeaderboardResponse> {
    // Decided before the first suspension, so it depends on the order of the calls and not on
    // which reply arrives first.
    const bool slow = ++keepyReads == 2;
    games::GetKeepyUppyLeaderboardResponse reply =
        co_await games->getKeepyUppyLeaderboard(std::nullopt, kLeaderboardLimit);
    if (slow) co_await clock_.sleep(5s);
    co_return reply;
  };
  LeaderboardsViewModel& model = makeModel(std::move(env));
  model.selectScope(LeaderboardScope::keepy);
  appearAndLoad();
  ASSERT_EQ(model.displayRows().size(), 1u);
  EXPECT_EQ(model.displayRows().front().score, "10");

  QSignalSpy board(&model, &LeaderboardsViewModel::boardChanged);
  model.reload();
  EXPECT_EQ(model.reloadToken(), 1);
  EXPECT_TRUE(model.property("isLoading").toBool());
  EXPECT_GE(board.count(), 1);
  EXPECT_EQ(model.displayRows().size(), 1u) << "the rows shown stay during the reload";
  // Waits until the first refresh holds its reply and sleeps. Submitting the better score earlier
  // could let that reply contain 55, and the late result would no longer be the older board.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock_.sleeperCount() == 1; }, 20000));

  // A better game meanwhile, and a second refresh that ends first.
  submitKeepy(55);
  model.reload();
  // Loading ends with the newest load, although the older one is still asleep on the virtual
  // clock.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 20000));
  EXPECT_EQ(model.displayRows().front().score, "55");

  // The first refresh ends late with the older board: it is dropped.
  clock_.advance(5s);
  processPostedEvents();
  EXPECT_EQ(keepyReads, 3);
  // No sleeper left means the delayed read really resumed, so the unchanged score below comes from
  // dropping its result and not from a load that is still waiting.
  EXPECT_EQ(clock_.sleeperCount(), 0);
  EXPECT_FALSE(model.isLoading());
  EXPECT_EQ(model.displayRows().front().score, "55");
}

TEST_F(LeaderboardsViewModelTest, TheUsersRowIsFoundByTheCurrentName) {
  games::GetKeepyUppyLeaderboardResponse keepy;
  for (int place = 1; place <= 100; ++place) {
    games::KeepyUppyEntry* entry = keepy.add_entries();
    // Place 40 lies within the 100 rows kept but beyond the 25 listed, so the user's row must be
    // searched in the full board.
    entry->set_username(place == 40 ? "Ana Trades" : "manager" + std::to_string(place));
    entry->set_score(1000 - place);
  }
  struct Case {
    const char* what;
    std::optional<QString> tradingName;
    std::optional<QString> authName;
    std::optional<int> keepyRank;  // on the keepy board
  };
  // The trading name is tried first, trimmed and compared without regard to case: "  ana TRADES
  // \n" matches "Ana Trades". A name of blanks counts as missing and the user name takes over.
  // Without either name no row is the user's.
  const Case cases[] = {
      {"the trading name, blanks and case aside", QStringLiteral("  ana TRADES \n"),
       QStringLiteral("someone"), 40},
      {"an empty trading name: the user name", QStringLiteral("   "), QStringLiteral("ana trades"),
       40},
      // The account is named trimmed, whoever stored it.
      {"the user name is trimmed", std::nullopt, QStringLiteral(" Ana Trades"), 40},
      {"no name at all", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings outlive each pass, so both names are removed before the case sets its own; a
    // leftover trading name would win over the user name under test.
    settings_.remove(QString(GameSettingsKey::tradingDisplayName));
    settings_.remove(QString(GameSettingsKey::currentUsername));
    if (c.tradingName)
      settings_.setValue(QString(GameSettingsKey::tradingDisplayName), *c.tradingName);
    if (c.authName) settings_.setValue(QString(GameSettingsKey::currentUsername), *c.authName);
    LeaderboardsViewModel& model = makeModel(withKeepyBoard(environment(), keepy));
    appearAndLoad();
    model.selectScope(LeaderboardScope::keepy);
    const std::optional<LeaderboardDisplayRow> row = model.currentUserRow();
    EXPECT_EQ(row ? std::optional(row->rank) : std::nullopt, c.keepyRank);
    const QVariantList listed = model.property("listedRows").toList();
    for (const QVariant& listedRow : listed) {
      EXPECT_FALSE(listedRow.toMap().value("isCurrentUser").toBool()) << "40th is not listed";
    }
  }
}

TEST_F(LeaderboardsViewModelTest, TheH2HRowOfTheUserComesFromMeWhenItHasARank) {
  settings_.setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("Ana"));
  struct Case {
    const char* what;
    std::optional<games::H2HLeaderboardEntry> me;
    bool anaListed;
    std::optional<int> rank;
  };
  // A rank in `me` is used even if the user is not listed, as with 12. If `me` has rank 0 or is
  // absent, the rows are searched by name: "ANA" has no rank and stands at index 1, which gives 2.
  const Case cases[] = {
      {"me with a rank", h2hEntry(12, "Ana", "ana@x"), false, 12},
      {"me without a rank, listed", h2hEntry(0, "Ana", "ana@x"), true, 2},
      {"no me, listed", std::nullopt, true, 2},
      {"no me, not listed", std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    games::ListH2HLeaderboardResponse reply;
    *reply.add_entries() = h2hEntry(1, "Bo", "bo@x");
    *reply.add_entries() = h2hEntry(0, c.anaListed ? "ANA" : "Cleo", "x@x");
    // Assigned just when the case has one, because touching mutable_me would already mark the
    // field as present.
    if (c.me) *reply.mutable_me() = *c.me;
    LeaderboardsViewModel::Environment env = environment();
    ScriptedBoards{}.apply(env);
    env.listH2HLeaderboard = [reply]() -> QCoro::Task<games::ListH2HLeaderboardResponse> {
      games::ListH2HLeaderboardResponse copy = reply;
      co_return copy;
    };
    LeaderboardsViewModel& model = makeModel(std::move(env));
    appearAndLoad();
    const std::optional<LeaderboardDisplayRow> row = model.currentUserRow();
    EXPECT_EQ(row ? std::optional(row->rank) : std::nullopt, c.rank);
    // An entry in `me` is reported even with rank 0, although the user's row is then taken from
    // the list.
    EXPECT_EQ(model.h2hMe().has_value(), c.me.has_value());
    // The other boards have no `me`.
    model.selectScope(LeaderboardScope::packs);
    EXPECT_FALSE(model.currentUserRow());
  }
}

TEST_F(LeaderboardsViewModelTest, ABoardKeepsItsTop100WhateverTheServerSends) {
  settings_.setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("Ana"));
  games::GetKeepyUppyLeaderboardResponse keepy;
  for (int place = 1; place <= 5000; ++place) {
    games::KeepyUppyEntry* entry = keepy.add_entries();
    // The user's name is placed at 150, behind the cut at 100, so finding it would show that the
    // model searched rows it should have dropped.
    entry->set_username(place == 150 ? "Ana" : "manager" + std::to_string(place));
    entry->set_score(10000 - place);
  }
  LeaderboardsViewModel& model = makeModel(withKeepyBoard(environment(), keepy));
  appearAndLoad();
  QSignalSpy board(&model, &LeaderboardsViewModel::boardChanged);
  model.selectScope(LeaderboardScope::keepy);
  // A tab change announces the new board exactly once.
  ASSERT_EQ(board.count(), 1);
  EXPECT_EQ(model.property("displayRows").toList().size(), kLeaderboardLimit);
  EXPECT_EQ(model.property("countText").toString(), "25 shown");
  EXPECT_EQ(model.property("listedRows").toList().size(), kLeaderboardListedRows);
  EXPECT_FALSE(model.property("currentUserRow").isValid()) << "the 150th is not on the board";
}

// Against servers whose replies carry hostile data, every board still loads and keeps its top 100.
class HostileLeaderboardsTest : public LeaderboardsViewModelTest,
                                public ::testing::WithParamInterface<HostileFamily> {};

TEST_P(HostileLeaderboardsTest, EveryBoardLoadsAndKeepsItsTop100) {
  signIn();
  games_.seedDemoBoards();
  // Switched on after the sign-in and the seeding, so the hostile replies are what the board load
  // meets.
  serveHostile(gamesServer_, {.family = GetParam()});
  LeaderboardsViewModel& model = makeModel();
  appearAndLoad();
  for (LeaderboardScope scope : kLeaderboardScopes) {
    SCOPED_TRACE(static_cast<int>(scope));
    model.selectScope(scope);
    const qsizetype rows = model.property("displayRows").toList().size();
    EXPECT_LE(rows, kLeaderboardLimit);
    EXPECT_LE(model.property("listedRows").toList().size(), kLeaderboardListedRows);
    // The other families need not fill a board, so for them the limits above are the whole check.
    // With huge lists a board must be cut to exactly the limit, unless a load failed and left it
    // without rows.
    if (GetParam() == HostileFamily::hugeLists && model.scopeErrors().empty()) {
      EXPECT_EQ(rows, kLeaderboardLimit);
    }
  }
}

// The parameterised test runs just for the families listed here; a new one has to be added to be
// covered.
INSTANTIATE_TEST_SUITE_P(Families, HostileLeaderboardsTest,
                         ::testing::Values(HostileFamily::hugeNumbers, HostileFamily::hugeLists,
                                           HostileFamily::markup, HostileFamily::malformedIds));

}  // namespace
}  // namespace ostrel::testing
