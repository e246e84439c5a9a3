/*
 * Checks the player pick from its size and row rules up to its view model, first with scripted
 * server replies and then with a local game world answering the calls. `appear()` turns the cards
 * on the test clock, or all at once with reduced effects; a tap then sets the selection,
 * `confirmSelection()` sends it and `complete()` hands the card to the callback. Clock time moves
 * when a test advances `clock_`, while replies need a running event loop, so the tests mix clock
 * steps with waits. The fixtures collect what the callbacks report and drop their models before
 * that state goes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "cards/CardsKeys.h"
#include "net/GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "packs/results/PlayerPickKeys.h"
#include "packs/results/PlayerPickRules.h"
#include "packs/results/PlayerPickViewModel.h"
#include "platform/Random.h"
#include "support/AwaitTask.h"
#include "testing/standalone/GameWorld.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Phase = PlayerPickViewModel::PickPhase;

// The buffer writes straight into `bytes`, so the array holds the finished PNG as soon as `save`
// returns. The 6 by 9 picture has the same 2:3 shape as the cards.
QByteArray pngBytes(QColor color) {
  QImage image(6, 9, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// `item` stays unset, so a row built from this candidate reports `hasItem` as false until a test
// fills it in.
PackCardDisplay candidate(const QString& id, std::int64_t rating, bool isNew = false) {
  PackCardDisplay card;
  card.id = id;
  card.rating = rating;
  card.isNew = isNew;
  return card;
}

// Ids and ratings both follow the index, so a test can tell which card came back: index 2 is
// "card2" with rating 82.
std::vector<PackCardDisplay> candidates(int count) {
  std::vector<PackCardDisplay> cards;
  for (int i = 0; i < count; ++i)
    cards.push_back(candidate(QStringLiteral("card%1").arg(i), 80 + i));
  return cards;
}

// The expected widths fit 48 points of margins and a division by 2.6: 390 leaves 342 and gives
// 131.54, and 438 leaves 390 and gives exactly the cap of 150. Heights are 1.5 times the width,
// and the grid is three heights plus 68, so 3 * 225 + 68 = 743. The confirmed scale fits 70% of
// the width inside the margins over the card width: 0.7 * 342 / 131.54 = 1.82. The tablet would
// get 3.25 and is held at 2.4, and a width of 20 is held at 1.
TEST(PlayerPickRulesTest, CardSizesFollowTheWidthWithTheirFloors) {
  struct Case {
    const char* name;
    double width;
    double cardWidth;
    double cardHeight;
    double gridHeight;
    double confirmedScale;
  };
  // Comparisons with NaN are false, so a plain minimum or maximum can let it through. Its row
  // demands the same floor values as a width of 0.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"a phone 390 points wide", 390, 342 / 2.6, 342 / 2.6 * 1.5, 659.923, 1.82},
      {"438 points reach the cap", 438, 150, 225, 743, 1.82},
      {"a tablet", 744, 150, 225, 743, 2.4},
      {"a little wider than the margins", 50, 1, 1.5, 72.5, 1.4},
      {"narrower than the margins", 20, 1, 1.5, 72.5, 1},
      {"no width", 0, 1, 1.5, 72.5, 1},
      {"no number", nan, 1, 1.5, 72.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 438 and 744 point cases share one card size yet expect different scales, so the returned
    // size has to carry more than the card's width and height.
    const PlayerPickCardSize size = playerPickCardSize(c.width);
    EXPECT_NEAR(size.width, c.cardWidth, 0.001);
    EXPECT_NEAR(size.height, c.cardHeight, 0.001);
    EXPECT_NEAR(playerPickGridHeight(size), c.gridHeight, 0.001);
    EXPECT_NEAR(playerPickConfirmedScale(size), c.confirmedScale, 0.001);
  }
  // The metrics come from a static call, so no model is needed to size the cards. The wider
  // tolerance of 0.005 allows for expected values written with two decimals, such as 131.54 for
  // 131.538.
  const QVariantMap phone = PlayerPickViewModel::cardMetrics(390);
  EXPECT_NEAR(phone.value("width").toDouble(), 131.54, 0.005);
  EXPECT_NEAR(phone.value("height").toDouble(), 197.31, 0.005);
  EXPECT_NEAR(phone.value("gridHeight").toDouble(), 659.92, 0.005);
}

// The first row takes indices 0 and 1, the second takes index 2, and the third takes whatever is
// left without a limit of its own: seven candidates put four there.
TEST(PlayerPickRulesTest, CandidatesFillRowsOfTwoOneAndTheRest) {
  using Rows = std::vector<std::vector<int>>;
  // Three rows come back even when there is nothing to put in them, so a caller can index them
  // without checking the count.
  EXPECT_EQ(playerPickRows(0), Rows({{}, {}, {}}));
  EXPECT_EQ(playerPickRows(1), Rows({{0}, {}, {}}));
  EXPECT_EQ(playerPickRows(2), Rows({{0, 1}, {}, {}}));
  EXPECT_EQ(playerPickRows(3), Rows({{0, 1}, {2}, {}}));
  EXPECT_EQ(playerPickRows(5), Rows({{0, 1}, {2}, {3, 4}}));
  EXPECT_EQ(playerPickRows(7), Rows({{0, 1}, {2}, {3, 4, 5, 6}}));
}

// Covers the two fallbacks of a review row: a stat that is not set reads "-", and a rating missing
// from the item is taken from the candidate.
TEST(PlayerPickRulesTest, ReviewRowsShowWhatTheItemHas) {
  PlayerFaceItem item;
  item.name = QStringLiteral("alex_river");
  item.pac = 91;
  // Zero is a real value and has to show as "0". It sits beside unset stats so that a test for
  // truth in place of a test for presence would fail here.
  item.def = 0;
  const std::vector<ReviewStatInfo> stats = reviewStatInfos(item);
  // Stops the test on a wrong count, because the loop below uses the same index for the two arrays
  // of six.
  ASSERT_EQ(stats.size(), 6u);
  const char* labels[] = {"PAC", "SHO", "PAS", "DRI", "DEF", "PHY"};
  const char* values[] = {"91", "-", "-", "-", "0", "-"};
  for (std::size_t i = 0; i < stats.size(); ++i) {
    EXPECT_EQ(stats[i].label, labels[i]);
    EXPECT_EQ(stats[i].id, QString::fromLatin1(labels[i]).toLower());
    EXPECT_EQ(stats[i].valueText, values[i]);
  }

  // Three candidates for three outcomes: an item without rating or position, an item whose 88 must
  // win over the candidate's 60, and no item at all.
  PackCardDisplay withItem = candidate("a", 77);
  withItem.item = item;
  PackCardDisplay rated = candidate("b", 60);
  rated.item = item;
  rated.item->name = QStringLiteral("Solo");
  rated.item->rating = 88;
  rated.item->position = QStringLiteral("ST");
  // Neither a game client nor a clock is passed, since the test just reads rows and never calls
  // `appear()` or confirms.
  PlayerPickViewModel model({}, {}, {withItem, rated, candidate("c", 50)},
                            {.reduceEffects = [] { return true; }}, {});
  const QVariantList rows = model.candidateRows();
  const QVariantMap first = rows[0].toMap();
  EXPECT_EQ(first.value("reviewRating").toLongLong(), 77) << "the candidate's rating stands in";
  EXPECT_EQ(first.value("reviewPosition").toString(), PlayerPickText::missingPosition);
  // The underscore separates the name's parts; the first shrinks to its initial and the result is
  // in capitals. "Solo" has a single part and therefore stays whole as "SOLO".
  EXPECT_EQ(first.value("reviewName").toString(), "A RIVER");
  EXPECT_EQ(first.value("reviewStats").toList().size(), 6);
  const QVariantMap second = rows[1].toMap();
  EXPECT_EQ(second.value("reviewRating").toLongLong(), 88);
  EXPECT_EQ(second.value("reviewPosition").toString(), "ST");
  EXPECT_EQ(second.value("reviewName").toString(), "SOLO");
  EXPECT_FALSE(rows[2].toMap().value("hasItem").toBool());
}

// Holds one model at a time, signed in and with scripted replies, together with the lists its
// callbacks fill.
class PlayerPickViewModelTest : public GameClientFixture {
protected:
  PlayerPickViewModelTest() { signIn(); }
  // The callbacks write to `completions_` and `imageLoads_`, which are declared after `model_` and
  // would be destroyed before it. Resetting the model first, then delivering what is still posted,
  // lets late work run while the members and the base fixture exist.
  ~PlayerPickViewModelTest() override {
    model_.reset();
    processPostedEvents();
  }

  // Replaces the fixture's model, so a reference from an earlier call dangles once this one
  // returns. Tests that loop over cases take a new reference each round.
  PlayerPickViewModel& make(std::vector<PackCardDisplay> cards, bool reduceEffects = false) {
    PlayerPickViewModel::Environment environment;
    environment.gameClient = &service();
    environment.clock = &clock_;
    environment.settings = &settings_;
    environment.reduceEffects = [reduceEffects] { return reduceEffects; };
    // The id is taken by value so that it lives in the coroutine's own frame and not in a caller's
    // temporary. The load ends without suspending.
    environment.loadCardImage = [this](QString cardId) -> QCoro::Task<QByteArray> {
      imageLoads_.append(cardId);
      co_return pngBytes(Qt::green);
    };
    PlayerPickViewModel::Callbacks callbacks;
    // An empty optional is recorded too: leaving without a card counts as a completion and differs
    // from no completion at all.
    callbacks.onComplete = [this](std::optional<PackCardDisplay> card) {
      completions_.push_back(std::move(card));
    };
    model_ = std::make_unique<PlayerPickViewModel>(QStringLiteral("Icon Pick"),
                                                   QStringLiteral("session-7"), std::move(cards),
                                                   std::move(environment), std::move(callbacks));
    return *model_;
  }
  // A model already in `choosing`.
  PlayerPickViewModel& choosingModel(int count = 5) {
    // Reduced effects skip the timed reveal, so the choice is open when `appear()` returns and the
    // clock need not move.
    PlayerPickViewModel& model = make(candidates(count), true);
    model.appear();
    EXPECT_EQ(model.phase(), Phase::choosing);
    return model;
  }

  // With the default `error` a refusal carries no text, which is the case where the model must
  // supply its own.
  static game::ConfirmPlayerPickResponse confirmReply(bool ok, const std::string& error = {}) {
    game::ConfirmPlayerPickResponse reply;
    reply.set_ok(ok);
    reply.set_error(error);
    return reply;
  }
  void waitForConfirmation(PlayerPickViewModel& model) {
    // The reply travels over a real connection, so this wait runs the event loop in real time, up
    // to 20 seconds, while the test clock stands still.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isConfirming(); }, 20000));
    processPostedEvents();
  }
  // Decodes the requests the server received, so the tests check what went over the wire and not
  // what the model believes it sent.
  std::vector<game::ConfirmPlayerPickRequest> confirmations() const {
    std::vector<game::ConfirmPlayerPickRequest> sent;
    for (const auto& call : received("ConfirmPlayerPick")) {
      sent.push_back(decodeWireBytes<game::ConfirmPlayerPickRequest>(call.request));
    }
    return sent;
  }
  // The monotonic reading has no agreed zero, so it is useful as a difference from a `start` taken
  // in the same test.
  std::chrono::milliseconds elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.monotonicNow());
  }

  std::unique_ptr<PlayerPickViewModel> model_;
  QStringList imageLoads_;
  std::vector<std::optional<PackCardDisplay>> completions_;
};

// Pins the timetable of the reveal: the first card turns at 600 ms, the others follow 220 ms
// apart, and the choice opens 600 ms after the last one. For five cards that is 600 + 4 * 220 =
// 1480 ms, then 2080 ms.
TEST_F(PlayerPickViewModelTest, FiveCardsTurnOnTheClockThenTheChoiceOpens) {
  PlayerPickViewModel& model = make(candidates(5));
  std::vector<std::chrono::milliseconds> flips;
  std::vector<std::pair<std::chrono::milliseconds, Phase>> phases;
  // Both handlers store the clock's time with the change, so the order and the exact moment can be
  // compared afterwards.
  QObject::connect(&model, &PlayerPickViewModel::revealedChanged,
                   [&] { flips.push_back(elapsed()); });
  QObject::connect(&model, &PlayerPickViewModel::phaseChanged,
                   [&] { phases.emplace_back(elapsed(), model.phase()); });
  const std::chrono::milliseconds start = elapsed();
  model.appear();
  EXPECT_EQ(model.phase(), Phase::faceDown);
  EXPECT_EQ(model.title(), PlayerPickText::revealingTitle);
  EXPECT_FALSE(model.showsChooseButton());
  EXPECT_FALSE(model.showsContinueButton());

  // Taps during the reveal do nothing.
  while (clock_.advanceToNextWake() && model.phase() != Phase::choosing) {
    // The loop's condition moves the clock first and looks at the phase second, so this tap never
    // falls into the choosing phase, where it would select a card.
    model.toggleSelection(0);
    EXPECT_FALSE(model.selectedIndex().has_value()) << "at " << elapsed().count() << " ms";
  }
  const std::vector<std::chrono::milliseconds> expectedFlips = {600ms, 820ms, 1040ms, 1260ms,
                                                                1480ms};
  ASSERT_EQ(flips.size(), expectedFlips.size());
  for (std::size_t i = 0; i < flips.size(); ++i) EXPECT_EQ(flips[i] - start, expectedFlips[i]);
  // Being face down is the starting state and sends no signal. The two changes are `revealing`, at
  // the same moment as the first flip, and `choosing`.
  ASSERT_EQ(phases.size(), 2u);
  EXPECT_EQ(phases[0], std::make_pair(start + 600ms, Phase::revealing));
  EXPECT_EQ(phases[1], std::make_pair(start + 2080ms, Phase::choosing));
  EXPECT_EQ(model.revealedIndices(), (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(model.title(), PlayerPickText::choosingTitle);
  EXPECT_TRUE(model.showsChooseButton());
  // No sleep is left pending, so the finished reveal has nothing that could fire later.
  EXPECT_EQ(clock_.sleeperCount(), 0);

  model.appear();  // shown again: no second reveal
  EXPECT_EQ(clock_.sleeperCount(), 0);
}

TEST_F(PlayerPickViewModelTest, ReducedEffectsShowEveryCardAndTheChoiceAtOnce) {
  PlayerPickViewModel& model = make(candidates(3), true);
  // The spies are attached before `appear()`, because with reduced effects all changes happen
  // inside that call.
  QSignalSpy phase(&model, &PlayerPickViewModel::phaseChanged);
  QSignalSpy revealed(&model, &PlayerPickViewModel::revealedChanged);
  model.appear();
  EXPECT_EQ(model.phase(), Phase::choosing);
  EXPECT_EQ(model.title(), PlayerPickText::choosingTitle);
  EXPECT_EQ(model.revealedIndices(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(phase.count(), 1) << "no revealing step";
  EXPECT_EQ(revealed.count(), 1) << "all cards in one change";
  EXPECT_EQ(clock_.sleeperCount(), 0);
}

// Follows the selection through a series of taps with five cards, so indices 0 to 4 are valid and
// 5 and -1 lie just outside.
TEST_F(PlayerPickViewModelTest, ATapSelectsMovesAndClearsTheSelection) {
  PlayerPickViewModel& model = choosingModel();
  QSignalSpy selection(&model, &PlayerPickViewModel::selectionChanged);
  QSignalSpy canConfirm(&model, &PlayerPickViewModel::canConfirmChanged);
  EXPECT_EQ(model.chooseButtonText(), PlayerPickText::tapACard);
  EXPECT_FALSE(model.canConfirm());

  struct Step {
    int tap;
    int selected;  // -1: none
    const char* buttonText;
  };
  // Tap 1 selects, tap 3 moves the selection, and a second tap on 3 clears it. 5 and -1 leave it
  // empty, and 4 selects again.
  const Step steps[] = {
      {1, 1, "CHOOSE PLAYER"}, {3, 3, "CHOOSE PLAYER"}, {3, -1, "TAP A CARD"},
      {5, -1, "TAP A CARD"},   {-1, -1, "TAP A CARD"},  {4, 4, "CHOOSE PLAYER"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tap);
    model.toggleSelection(step.tap);
    // The property gives -1 for no selection, while the C++ getter returns an empty optional.
    // Reading the property checks the value that QML sees.
    EXPECT_EQ(model.property("selectedIndex").toInt(), step.selected);
    EXPECT_EQ(model.chooseButtonText(), step.buttonText);
    EXPECT_EQ(model.canConfirm(), step.selected >= 0);
  }
  EXPECT_EQ(selection.count(), 4) << "taps outside the list change nothing";
  // Moving from 1 to 3 keeps `canConfirm` true and sends nothing. The three changes are on at the
  // first tap, off at the clearing tap and on again at the last.
  EXPECT_EQ(canConfirm.count(), 3);
}

// Walks the whole successful path: select, send, confirmed, complete.
TEST_F(PlayerPickViewModelTest, AnAcceptedPickShowsTheCardAndContinueHandsItOn) {
  onGame<game::ConfirmPlayerPickRequest, game::ConfirmPlayerPickResponse>(
      "ConfirmPlayerPick", [](const auto&) { return confirmReply(true); });
  PlayerPickViewModel& model = choosingModel();
  model.complete();  // no "CONTINUE" yet
  EXPECT_TRUE(completions_.empty());
  model.toggleSelection(2);
  QSignalSpy confirming(&model, &PlayerPickViewModel::confirmingChanged);
  QSignalSpy confirmedIndex(&model, &PlayerPickViewModel::confirmedIndexChanged);
  model.confirmSelection();
  // Checked before the event loop runs again: the busy state has to be set inside
  // `confirmSelection()` itself, or a quick second tap could send the pick twice.
  EXPECT_TRUE(model.isConfirming());
  EXPECT_FALSE(model.canConfirm());
  waitForConfirmation(model);
  // One change when the request starts and one when it ends.
  EXPECT_EQ(confirming.count(), 2);
  EXPECT_EQ(model.phase(), Phase::confirmed);
  EXPECT_EQ(model.title(), PlayerPickText::confirmedTitle);
  EXPECT_EQ(model.confirmedIndex(), 2);
  EXPECT_EQ(confirmedIndex.count(), 1);
  EXPECT_TRUE(model.showsContinueButton());
  EXPECT_FALSE(model.showsChooseButton());
  EXPECT_FALSE(model.hasConfirmError());

  const auto sent = confirmations();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].pick_session_id(), "session-7");
  EXPECT_EQ(sent[0].chosen_card_id(), "card2");
  EXPECT_EQ(sent[0].session().session_token(), "tok-1");

  model.toggleSelection(0);  // no way back from here
  EXPECT_EQ(model.confirmedIndex(), 2);
  model.complete();
  ASSERT_EQ(completions_.size(), 1u);
  ASSERT_TRUE(completions_[0].has_value());
  // The callback receives the full candidate and not just its id, as the rating 80 + 2 shows.
  EXPECT_EQ(completions_[0]->id, "card2");
  EXPECT_EQ(completions_[0]->rating, 82);
}

// Each case refuses or fails one pick, then accepts a second try on the same model without
// selecting the card again.
TEST_F(PlayerPickViewModelTest, ARefusedOrFailedPickShowsWhyAndCanBeTriedAgain) {
  struct Case {
    const char* name;
    std::function<void()> script;
    QString shown;
  };
  // An empty `shown` means that the exact text is left open. A failed call then just has to give
  // some text, while the refusal without a reason must show the model's own wording.
  const Case cases[] = {
      {"refused without one", [this] { replyTo("ConfirmPlayerPick", confirmReply(false)); },
       QString(PlayerPickText::pickFailed)},
      {"the call fails",
       [this] { failWith("ConfirmPlayerPick", grpc::StatusCode::INTERNAL, "pick store down"); },
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply is scripted before the model exists, so it is in place when the pick is sent.
    c.script();
    PlayerPickViewModel& model = choosingModel();
    model.toggleSelection(1);
    QSignalSpy error(&model, &PlayerPickViewModel::confirmErrorChanged);
    model.confirmSelection();
    waitForConfirmation(model);
    EXPECT_EQ(model.phase(), Phase::choosing);
    ASSERT_TRUE(model.confirmError().has_value());
    if (c.shown.isEmpty()) {
      EXPECT_FALSE(model.confirmError()->isEmpty());
    } else {
      EXPECT_EQ(*model.confirmError(), c.shown);
    }
    EXPECT_EQ(error.count(), 1);
    // Keeping the selection is what lets the retry below go out without another tap.
    EXPECT_EQ(model.property("selectedIndex").toInt(), 1) << "the selection stays";
    EXPECT_TRUE(model.canConfirm());

    replyTo("ConfirmPlayerPick", confirmReply(true));
    model.confirmSelection();
    // Read straight after the call and before the reply is awaited, so it is the start of the new
    // try that clears the text and not its success.
    EXPECT_FALSE(model.hasConfirmError()) << "a new try clears the old reason";
    waitForConfirmation(model);
    EXPECT_EQ(model.phase(), Phase::confirmed);
    EXPECT_EQ(model.confirmedIndex(), 1);
  }
}

TEST_F(PlayerPickViewModelTest, WhileTheServerDecidesTheSentCardStaysChosen) {
  // Returning no reply makes the server hold the call until `releaseHeld`, which gives the test a
  // stretch of time in which the pick is undecided.
  tls_.server.onUnary(
      gameMethod("ConfirmPlayerPick"),
      [](const auto&) -> std::optional<ScriptedGrpcServer::Reply> { return std::nullopt; });
  PlayerPickViewModel& model = choosingModel();
  model.toggleSelection(3);
  model.confirmSelection();
  // The taps below must come after the request has reached the server; otherwise they would not
  // test the waiting state.
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  model.toggleSelection(0);
  model.toggleSelection(3);
  model.confirmSelection();
  EXPECT_EQ(model.property("selectedIndex").toInt(), 3);
  EXPECT_TRUE(model.isConfirming());
  EXPECT_EQ(model.chooseButtonText(), PlayerPickText::choosePlayer);
  EXPECT_FALSE(model.canConfirm());
  // The held call is answered with the serialized message itself, as the scripted handler was not
  // the one to produce it.
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(confirmReply(true).SerializeAsString()));
  waitForConfirmation(model);
  EXPECT_EQ(received("ConfirmPlayerPick").size(), 1u) << "sent once";
  EXPECT_EQ(confirmations()[0].chosen_card_id(), "card3");
  EXPECT_EQ(model.confirmedIndex(), 3);
  model.complete();
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0]->id, "card3");
}

// An empty pick must not trap the player: "CONTINUE" is offered from the start and completes with
// an empty optional.
TEST_F(PlayerPickViewModelTest, WithoutCandidatesContinueLeadsOutWithNoCard) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced effects" : "normal");
    // The fixture lives through both rounds, so the first round's completion has to be removed
    // before counting the second.
    completions_.clear();
    PlayerPickViewModel& model = make({}, reduced);
    model.appear();
    EXPECT_TRUE(model.showsContinueButton());
    EXPECT_FALSE(model.showsChooseButton());
    // Runs through whatever sleeps were started, so the checks below hold for the end of the
    // reveal and not just its beginning.
    while (clock_.advanceToNextWake()) {
    }
    EXPECT_TRUE(model.revealedIndices().empty());
    EXPECT_TRUE(model.showsContinueButton());
    // With no card there is no selection, and confirming must send nothing.
    model.confirmSelection();
    EXPECT_TRUE(received("ConfirmPlayerPick").empty());
    model.complete();
    ASSERT_EQ(completions_.size(), 1u);
    EXPECT_FALSE(completions_[0].has_value());
  }
}

// Destroys a model twice at a bad moment, once between two card flips and once with a confirmation
// on its way.
TEST_F(PlayerPickViewModelTest, StepsAndRepliesOfAGoneScreenWriteNothing) {
  tls_.server.onUnary(
      gameMethod("ConfirmPlayerPick"),
      [](const auto&) -> std::optional<ScriptedGrpcServer::Reply> { return std::nullopt; });
  make(candidates(5)).appear();
  // By 900 ms the cards due at 600 and 820 ms have turned and the one due at 1040 ms is still
  // asleep, so the model goes in the middle of the reveal.
  clock_.advance(900ms);
  model_.reset();
  processPostedEvents();
  // Five seconds pass every remaining step of the reveal. A step that still reached for the
  // destroyed model would do so here.
  clock_.advance(5s);
  processPostedEvents();
  EXPECT_EQ(clock_.sleeperCount(), 0);

  PlayerPickViewModel& model = choosingModel();
  model.toggleSelection(0);
  model.confirmSelection();
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  // The model goes while the server holds its request, so the reply released next finds nobody
  // waiting for it.
  model_.reset();
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(confirmReply(true).SerializeAsString()));
  EXPECT_TRUE(QTest::qWaitFor([this] { return tls_.server.heldCount() == 0; }, 20000));
  // The server having let go of the call does not mean that the client has handled the reply. One
  // more turn of the event loop gives it the chance.
  QTest::qWait(0);
  processPostedEvents();
  EXPECT_TRUE(completions_.empty());
}

TEST_F(PlayerPickViewModelTest, CardImagesArriveTogetherOnceEveryLoadHasEnded) {
  // Built by hand and not through `make`, because the loader has to behave differently for each
  // id.
  PlayerPickViewModel::Environment environment;
  environment.clock = &clock_;
  environment.settings = &settings_;
  environment.reduceEffects = [] { return true; };
  environment.loadCardImage = [this](QString cardId) -> QCoro::Task<QByteArray> {
    imageLoads_.append(cardId);
    // This load waits on the test clock, so it is still open after the others have ended and holds
    // the whole batch back.
    if (cardId == "slow") co_await clock_.sleep(3s);
    // The exception is stored in this load's task; the other loads must still deliver their
    // pictures.
    if (cardId == "missing") throw AppError(QStringLiteral("Images"), 404, QStringLiteral("gone"));
    if (cardId == "garbage") co_return QByteArray("not an image");
    co_return pngBytes(cardId == "slow" ? Qt::blue : Qt::red);
  };
  PlayerPickViewModel model({}, {},
                            {candidate("slow", 1), candidate("a", 2), candidate("missing", 3),
                             candidate("garbage", 4), candidate(" ", 5)},
                            std::move(environment), {});
  QSignalSpy images(&model, &PlayerPickViewModel::cardImagesChanged);
  // `loading` is declared after `model` and therefore destroyed first, so the watched task does
  // not outlast the model it works for.
  TaskWatcher<void> loading(model.loadCardImages());
  EXPECT_EQ(imageLoads_, QStringList({"slow", "a", "missing", "garbage"}))
      << "every load starts at once; a blank id loads nothing";
  processPostedEvents();
  EXPECT_FALSE(loading.isFinished());
  EXPECT_TRUE(model.cardImagesVariant().isEmpty()) << "nothing before the last load ends";
  clock_.advance(3s);
  loading.wait();
  EXPECT_EQ(images.count(), 1);
  // Three of the five remain: "missing" threw and the blank id was never loaded. "garbage" keeps
  // its raw bytes here and drops out later, when the pictures are decoded.
  EXPECT_EQ(QStringList(model.cardImageData().keys()).size(), 3);
  EXPECT_TRUE(model.cardImageData().contains("garbage"));
  const QVariantMap decoded = model.cardImagesVariant();
  EXPECT_EQ(decoded.keys(), QStringList({"a", "slow"})) << "bytes that are no image stay out";
  // "slow" finished last but was listed first. Its blue pixel shows that the bytes were matched to
  // the id and not to the order of arrival.
  EXPECT_EQ(decoded.value("slow").value<QImage>().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(PlayerPickViewModelTest, ReviewPlaceholderModeFollowsItsSetting) {
  settings_.setValue(kReviewPlaceholderModeKey, true);
  PlayerPickViewModel& model = make(candidates(2), true);
  EXPECT_TRUE(model.reviewPlaceholderMode());
  QSignalSpy changed(&model, &PlayerPickViewModel::reviewPlaceholderModeChanged);
  settings_.setValue(kReviewPlaceholderModeKey, false);
  settings_.setValue(QStringLiteral("other"), true);
  EXPECT_FALSE(model.reviewPlaceholderMode());
  EXPECT_EQ(changed.count(), 1);
  // The key goes from false to absent. That is no change of mode, so the count stays at 1.
  settings_.remove(kReviewPlaceholderModeKey);
  EXPECT_EQ(changed.count(), 1);
}

// The local world's picks: every served card is an icon, so the world's icon pick offers them.
QByteArray iconPlayersDocument() {
  QByteArray document = GameWorld::builtInPlayersDocument();
  // The quotation marks belong to the search text, so "gold" cannot match inside "rare_gold" and
  // the order of the three replacements does not matter.
  for (const char* color : {"\"rare_gold\"", "\"gold\"", "\"silver\""}) {
    document.replace(color, "\"icon\"");
  }
  return document;
}

// Puts a working game world behind the server, so a confirmed pick really moves a card into the
// account's holdings.
class PlayerPickWorldTest : public GameClientFixture {
protected:
  // The world must be serving before the login, because the login is answered by it. The account
  // key can be looked up only afterwards, through the token of the new session.
  PlayerPickWorldTest() {
    world_.serveOn(tls_.server);
    EXPECT_TRUE(valueOf(service().login("ana@example.com", "correct horse")));
    account_ = world_.userForSession(service_->sessionToken()->toStdString())->accountKey;
    EXPECT_TRUE(
        world_.ledger().transfer({{}, {{Ledger::Asset::coins, {}, 20000, {}, account_}}}).ok());
  }
  ~PlayerPickWorldTest() override {
    models_.clear();
    processPostedEvents();
  }

  // A pick session of the world's icon pick and a screen for it, already choosing.
  PlayerPickViewModel& openPick(QString sessionOverride = {}) {
    // Requests a new pick each time. A `sessionOverride` replaces just the session id that the
    // model will send; the candidates still come from the new request.
    const game::RequestPlayerPickResponse reply =
        valueOf(service().requestPlayerPick(QStringLiteral("icon_player_pick")));
    EXPECT_TRUE(reply.ok()) << reply.error();
    std::vector<PackCardDisplay> cards;
    // Ids and ratings arrive as two parallel lists, joined here by index.
    for (int i = 0; i < reply.card_ids_size(); ++i) {
      cards.push_back(candidate(QString::fromStdString(reply.card_ids(i)), reply.card_ratings(i)));
    }
    // The default argument is a null string, and that, not emptiness, is what marks the override
    // as absent.
    const QString session = sessionOverride.isNull()
                                ? QString::fromStdString(reply.pick_session_id())
                                : sessionOverride;
    PlayerPickViewModel::Environment environment;
    environment.gameClient = &service();
    environment.clock = &clock_;
    environment.settings = &settings_;
    environment.reduceEffects = [] { return true; };
    environment.loadCardImage = [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    PlayerPickViewModel::Callbacks callbacks;
    callbacks.onComplete = [this](std::optional<PackCardDisplay> card) {
      completions_.push_back(std::move(card));
    };
    // Each model has its own heap allocation, so references returned earlier stay valid when the
    // vector grows. One test uses two models side by side.
    models_.push_back(std::make_unique<PlayerPickViewModel>(
        QStringLiteral("Icon Player Pick"), session, std::move(cards), std::move(environment),
        std::move(callbacks)));
    models_.back()->appear();
    return *models_.back();
  }
  static void confirm(PlayerPickViewModel& model) {
    model.confirmSelection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isConfirming(); }, 20000));
    processPostedEvents();
  }
  // A card that was never held has no entry, which counts as 0. Tests compare with a count taken
  // beforehand, as the account may already hold copies.
  qint64 heldCopies(const QString& cardId) const {
    const auto holdings = world_.ledger().holdings(account_);
    const auto found = holdings->cards.find(cardId.toStdString());
    return found == holdings->cards.end() ? 0 : found->second;
  }

  // The world takes the fixture's clock, so its time is the models' time. The cards offered are
  // not fixed by the tests, which read the ids from the model.
  GameWorld world_{clock_, systemRandom(), iconPlayersDocument()};
  QString account_;
  std::vector<std::unique_ptr<PlayerPickViewModel>> models_;
  std::vector<std::optional<PackCardDisplay>> completions_;
};

TEST_F(PlayerPickWorldTest, TheWorldGivesTheConfirmedCardOnceAndRefusesAnotherTry) {
  PlayerPickViewModel& model = openPick();
  ASSERT_GE(model.candidateCount(), 1);
  // Takes the last candidate, so a server or model that fell back to the first one would be
  // noticed whenever there are several.
  const int chosen = model.candidateCount() - 1;
  const QString cardId = model.candidates()[static_cast<std::size_t>(chosen)].id;
  const qint64 before = heldCopies(cardId);
  model.toggleSelection(chosen);
  confirm(model);
  EXPECT_EQ(model.phase(), Phase::confirmed);
  EXPECT_EQ(heldCopies(cardId), before + 1);
  model.complete();
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0]->id, cardId);

  // The same session a second time: refused with the world's reason, nothing given.
  PlayerPickViewModel& again = openPick(model.pickSessionId());
  // Any candidate will do here, as the refusal concerns the session that was already used.
  again.toggleSelection(0);
  confirm(again);
  EXPECT_EQ(again.phase(), Phase::choosing);
  EXPECT_EQ(again.confirmError(), std::optional<QString>(QStringLiteral("This pick is not open.")));
  // The count is the one after the first pick: the refused try added no second copy.
  EXPECT_EQ(heldCopies(cardId), before + 1);
}

TEST_F(PlayerPickWorldTest, AFailedCallLeavesThePickOpenForAnotherTry) {
  PlayerPickViewModel& model = openPick();
  const QString session = model.pickSessionId();
  const QString cardId = model.candidates()[0].id;
  const qint64 before = heldCopies(cardId);
  // Confirms that a session existed, so signing out below really takes something away.
  const std::optional<QString> token = service().sessionToken();
  ASSERT_TRUE(token);
  // The session is gone, the account not yet (an expiry the root has not acted on).
  service().signOut();
  SignedInAccount::signIn(settings_, QStringLiteral("ana@example.com"));
  model.toggleSelection(0);
  // The model has to notice the missing session by itself: the pick is checked below to have sent
  // nothing to the server.
  confirm(model);
  EXPECT_EQ(model.phase(), Phase::choosing);
  EXPECT_EQ(model.confirmError(), std::optional<QString>(QString(GameText::missingSession)));
  EXPECT_TRUE(received("ConfirmPlayerPick").empty()) << "nothing was sent without a session";
  EXPECT_EQ(heldCopies(cardId), before);

  // A new login gives a new session for the same account, and the pick opened under the old one
  // can still be confirmed. The selection was kept, so no tap is needed.
  EXPECT_TRUE(valueOf(service().login("ana@example.com", "correct horse")));
  confirm(model);
  EXPECT_EQ(model.phase(), Phase::confirmed);
  EXPECT_FALSE(model.hasConfirmError());
  EXPECT_EQ(heldCopies(cardId), before + 1);
}

}  // namespace
}  // namespace ostrel::testing
