#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <deque>
#include <mutex>
#include <set>
#include <span>

#include "TradingRoomFixture.h"
#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "platform/AppBundle.h"
#include "testing/TestImageCdn.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/CardThumbnailLoader.h"
#include "trading/room/TradingRoomLayout.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

const std::string kRoom = "room-1";

// The trade room against a trading server whose rooms the test writes: the room methods answer
// from one scripted room (the other trading methods stay the local world's), and the test can
// hold offer pushes, fail calls, and change the room when a confirmation arrives.
class TradingRoomScriptedTest : public TradingRoomFixture {
protected:
  struct Script {
    std::mutex mutex;
    trading::TradeRoom room;
    std::map<std::string, std::string> userOfToken;
    bool holdPushes = false;
    std::deque<trading::UpdateOfferRequest> heldPushes;
    std::map<std::string, int> failures;  // method -> failures still to answer
    // Runs on a confirmation, after the confirming user's id was added or removed.
    std::function<void(trading::TradeRoom&, bool confirmed)> onConfirm;
    // Replaces the completion's own step (the room becomes "completed").
    std::function<void(Script&)> onComplete;
    // Set by a handler: the call is answered with this failure (after its change of the room).
    std::optional<ScriptedGrpcServer::Reply> refusal;
    // Methods whose next call is carried out at once but answered only by `releaseAnswer`, with
    // the answer of that moment.
    std::set<std::string> holdAnswers;
    std::map<std::string, ScriptedGrpcServer::Reply> heldAnswers;
    // Methods whose next call waits unhandled: the test carries it out and answers it.
    std::set<std::string> holdUnhandled;
  };

  TradingRoomScriptedTest() {
    script_->userOfToken[ana().tradingClient->sessionToken()->toStdString()] = kAna.toStdString();
    script_->userOfToken[bob().tradingClient->sessionToken()->toStdString()] = kBob.toStdString();
    resetRoom();
    serve<trading::GetRoomRequest, trading::GetRoomResponse>(
        "GetRoom",
        [](Script&, const std::string&, const trading::GetRoomRequest&) { return true; });
    serve<trading::UpdateOfferRequest, trading::UpdateOfferResponse>(
        "UpdateOffer", [](Script& script, const std::string& user, const auto& request) {
          if (script.holdPushes) {
            script.heldPushes.push_back(request);
            return false;
          }
          applyOffer(script.room, user, request.offer());
          return true;
        });
    serve<trading::ConfirmTradeRequest, trading::ConfirmTradeResponse>(
        "ConfirmTrade", [](Script& script, const std::string& user, const auto& request) {
          auto* ids = script.room.mutable_confirmed_user_ids();
          ids->erase(std::remove(ids->begin(), ids->end(), user), ids->end());
          if (request.confirmed()) script.room.add_confirmed_user_ids(user);
          if (script.onConfirm) script.onConfirm(script.room, request.confirmed());
          return true;
        });
    serve<trading::CompleteTradeRequest, trading::CompleteTradeResponse>(
        "CompleteTrade", [](Script& script, const std::string&, const auto&) {
          if (script.onComplete) {
            script.onComplete(script);
          } else {
            script.room.set_status("completed");
          }
          return true;
        });
    serve<trading::LeaveRoomRequest, trading::LeaveRoomResponse>(
        "LeaveRoom", [](Script&, const std::string&, const auto&) { return true; });
  }

  // Answers `method` from the script: `handle` changes the room and says whether to answer now
  // (false: the call is held); a scripted failure answers first. The handlers share the script,
  // so that a call the server answers while the test ends still finds it.
  template <typename Request, typename Reply, typename Handle>
  void serve(const std::string& method, Handle handle) {
    tradingServer_.onUnary(
        "/trading.TradingService/" + method,
        [script = script_, method, handle](const ScriptedGrpcServer::ReceivedCall& call)
            -> std::optional<ScriptedGrpcServer::Reply> {
          Request request;
          request.ParseFromString(call.request);
          std::lock_guard lock(script->mutex);
          if (int& failures = script->failures[method]; failures > 0) {
            --failures;
            return ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE,
                                                      "scripted outage");
          }
          if (script->holdUnhandled.erase(method) > 0) return std::nullopt;
          const std::string user = script->userOfToken[request.session().session_token()];
          if (!handle(*script, user, request)) return std::nullopt;
          ScriptedGrpcServer::Reply reply =
              script->refusal ? *std::exchange(script->refusal, std::nullopt)
                              : ScriptedGrpcServer::Reply::ok(replyOf<Reply>(script->room));
          if (script->holdAnswers.erase(method) > 0) {
            script->heldAnswers.insert_or_assign(method, std::move(reply));
            return std::nullopt;
          }
          return reply;
        });
  }

  template <typename Reply>
  static std::string replyOf(const trading::TradeRoom& room) {
    Reply reply;
    if constexpr (requires { reply.mutable_room(); }) *reply.mutable_room() = room;
    return reply.SerializeAsString();
  }

  static void applyOffer(trading::TradeRoom& room, const std::string& user,
                         const trading::TradeOffer& offer) {
    for (auto& existing : *room.mutable_offers()) {
      if (existing.user_id() != user) continue;
      existing = offer;
      existing.set_user_id(user);
      return;
    }
    auto* added = room.add_offers();
    *added = offer;
    added->set_user_id(user);
  }

  static trading::TradeOffer offerOf(const std::string& user, std::vector<std::string> cards,
                                     std::vector<std::string> packs = {}, int coins = 0) {
    trading::TradeOffer offer;
    offer.set_user_id(user);
    for (const std::string& card : cards) {
      auto* item = offer.add_items();
      item->set_card_id(card);
      item->set_count(1);
    }
    for (const std::string& pack : packs) {
      auto* added = offer.add_packs();
      added->set_pack_id(pack);
      added->set_count(1);
    }
    offer.set_coins(coins);
    return offer;
  }

  void edit(const std::function<void(Script&)>& change) {
    std::lock_guard lock(script_->mutex);
    change(*script_);
  }

  // An open room of Ana and Bob, made a minute ago.
  void resetRoom() {
    edit([&](Script& script) {
      script.room = trading::TradeRoom();
      script.room.set_room_id(kRoom);
      script.room.add_user_ids(kAna.toStdString());
      script.room.add_user_ids(kBob.toStdString());
      script.room.set_created_at(clock_.now().toMSecsSinceEpoch() - 60000);
      script.room.set_status("open");
      script.onConfirm = nullptr;
      script.onComplete = nullptr;
      script.refusal.reset();
      script.holdAnswers.clear();
      script.heldAnswers.clear();
      script.holdUnhandled.clear();
      script.holdPushes = false;
      script.heldPushes.clear();
      script.failures.clear();
    });
  }

  // Answers the held push: the room takes its offer now.
  void releasePush() {
    std::string reply;
    edit([&](Script& script) {
      ASSERT_FALSE(script.heldPushes.empty());
      const trading::UpdateOfferRequest request = script.heldPushes.front();
      script.heldPushes.pop_front();
      applyOffer(script.room, script.userOfToken[request.session().session_token()],
                 request.offer());
      reply = replyOf<trading::UpdateOfferResponse>(script.room);
    });
    tradingServer_.releaseHeld("/trading.TradingService/UpdateOffer",
                               ScriptedGrpcServer::Reply::ok(reply));
  }

  // Answers the held call of `method` as the server answered it when it carried it out.
  void releaseAnswer(const std::string& method) {
    std::optional<ScriptedGrpcServer::Reply> reply;
    edit([&](Script& script) {
      const auto held = script.heldAnswers.find(method);
      ASSERT_NE(held, script.heldAnswers.end()) << method;
      reply = held->second;
      script.heldAnswers.erase(held);
    });
    if (reply) tradingServer_.releaseHeld("/trading.TradingService/" + method, *reply);
  }

  // One more round trip, then every call the app has started is answered: the server has
  // counted them all (a call started earlier can reach it after the round trip's own).
  void barrier(TradingPlayer& player) {
    valueOf(player.tradingClient->listInvites());
    EXPECT_TRUE(eventually([] { return unaryCallsInFlight() == 0; }));
  }

  static QStringList entryIds(const std::vector<TradeOfferEntry>& entries) {
    QStringList ids;
    for (const TradeOfferEntry& entry : entries) ids.append(entry.identity());
    return ids;
  }

  Screen& anasRoom(std::function<void(TradingEnvironment&)> adjust = {}) {
    return screenOf(ana(), QString::fromStdString(kRoom), std::move(adjust));
  }

  // Bob offers a card and both have confirmed: the room waits for its carry-out.
  static void confirmedByBoth(Script& script) {
    *script.room.add_offers() = offerOf(kBob.toStdString(), {"200004"});
    script.room.add_confirmed_user_ids(kAna.toStdString());
    script.room.add_confirmed_user_ids(kBob.toStdString());
    script.room.set_status("confirmed");
  }

  // A case played on Ana's screen of a fresh room.
  struct ScreenCase {
    const char* name;
    std::function<void(Screen&)> play;
  };
  // Plays each case on a fresh room; its screen goes off once the case ends, and `after` runs
  // when every call the case started has been answered.
  void playOnFreshRooms(std::span<const ScreenCase> cases,
                        const std::function<void(Screen&)>& after = {}) {
    for (const ScreenCase& c : cases) {
      SCOPED_TRACE(c.name);
      resetRoom();
      Screen& screen = anasRoom();
      c.play(screen);
      screen.model->disappear();
      barrier(ana());
      if (after) after(screen);
    }
  }

  std::shared_ptr<Script> script_ = std::make_shared<Script>();
};

TEST_F(TradingRoomScriptedTest, ARoomLeftWithOnlyTheOwnUserIsLeftAfterAMinute) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> age;  // none: created at 0
    bool alert;
  };
  const Case cases[] = {
      {"60000 ms old", 60000, false},
      {"60001 ms old", 60001, true},
      {"created at 0", std::nullopt, true},
  };
  for (const Case& c : cases) {
    edit([&](Script& script) {
      script.room.clear_user_ids();
      script.room.add_user_ids(kAna.toStdString());
      script.room.set_created_at(c.age ? clock_.now().toMSecsSinceEpoch() - *c.age : 0);
    });
    Screen& screen = anasRoom();
    show(screen);
    EXPECT_EQ(screen.model->property("showUserLeftAlert").toBool(), c.alert) << c.name;
    EXPECT_EQ(screen.model->property("partnerColumnTitle").toString(), "Partner");
    EXPECT_EQ(screen.model->property("partnerMessageAlertText").toString(), "No message yet.");
    EXPECT_FALSE(screen.model->property("partnerHasMessage").toBool());
    EXPECT_EQ(screen.model->property("partnerCoinsOffer").toDouble(), 0);
    EXPECT_TRUE(screen.model->property("partnerEntries").toList().isEmpty());
    screen.model->disappear();
  }
}

// An edit made while the previous push is on its way is not lost to the next refresh.
TEST_F(TradingRoomScriptedTest, AnEditDuringAPushSurvivesTheRefreshAfterIt) {
  Screen& screen = anasRoom();
  show(screen);
  edit([](Script& script) { script.holdPushes = true; });
  screen.model->addCard("200001");
  pass(250ms);
  ASSERT_TRUE(tradingServer_.waitForHeld(1));
  screen.model->addCard("200003");
  releasePush();
  EXPECT_TRUE(eventually(
      [&] { return screen.model->ownOffer() && screen.model->ownOffer()->items_size() == 1; }));
  EXPECT_TRUE(screen.model->hasLocalChanges()) << "the newer edit is not on the server yet";
  pass(250ms);
  ASSERT_TRUE(tradingServer_.waitForHeld(1));
  turn(1, 500ms);
  EXPECT_EQ(callsBy(ana(), "GetRoom"), 2u);
  EXPECT_EQ(entryIds(screen.model->ownEntries()), QStringList({"card:200001", "card:200003"}));
  releasePush();
  EXPECT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
  // That push's answer is older than the read: the next read shows what the server holds.
  turn();
  EXPECT_EQ(screen.model->ownOffer()->items_size(), 2);
}

TEST_F(TradingRoomScriptedTest, AFailedCompletionIsSentAgainWhileTheRoomStaysConfirmed) {
  edit([](Script& script) {
    script.room.set_status("confirmed");
    script.room.add_confirmed_user_ids(kAna.toStdString());
    script.room.add_confirmed_user_ids(kBob.toStdString());
    script.failures["CompleteTrade"] = 1;
  });
  Screen& screen = anasRoom();
  show(screen);
  // The failure shows; the room stays "confirmed", so a refresh (this one or the next) sends it
  // again without a new change of the status.
  EXPECT_TRUE(eventually([&] { return !screen.model->tradeToastText().isEmpty(); }));
  pass(1s);
  EXPECT_TRUE(eventually([&] { return screen.model->animateCompletion(); }));
  EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 2u);
}

// A confirmation belongs to the partner's offer on screen at the tap.
TEST_F(TradingRoomScriptedTest, AConfirmationOfAPartnerOfferChangedMeanwhileIsWithdrawn) {
  struct Case {
    const char* name;
    bool bobConfirmedFirst;
    bool changeInReply;        // the partner's offer changes as Ana's confirmation lands
    bool changeBeforeConfirm;  // ... or later, with Bob's confirmation
    bool completes;
  };
  const Case cases[] = {
      {"changed in the reply", true, true, false, false},
      {"changed in the confirmed room", false, false, true, false},
      {"unchanged", true, false, false, true},
  };
  for (const Case& c : cases) {
    resetRoom();
    const std::size_t confirmsBefore = callsBy(ana(), "ConfirmTrade");
    const std::size_t completesBefore = callsBy(ana(), "CompleteTrade");
    edit([&](Script& script) {
      *script.room.add_offers() = offerOf(kBob.toStdString(), {"200004"});
      if (c.bobConfirmedFirst) script.room.add_confirmed_user_ids(kBob.toStdString());
      script.onConfirm = [c](trading::TradeRoom& room, bool confirmed) {
        if (!confirmed) {
          room.set_status("open");
          return;
        }
        if (c.changeInReply) *room.mutable_offers(0) = offerOf(kBob.toStdString(), {"200005"});
        if (room.confirmed_user_ids_size() == 2) room.set_status("confirmed");
      };
    });
    Screen& screen = anasRoom();
    show(screen);
    ASSERT_EQ(entryIds(screen.model->partnerEntries()), QStringList({"card:200004"})) << c.name;
    screen.model->confirmDialogChoice();
    // A withdrawal may follow the confirmation before the next look: at least the confirmation.
    EXPECT_TRUE(eventually([&] { return callsBy(ana(), "ConfirmTrade") >= confirmsBefore + 1; }))
        << c.name;
    if (c.changeBeforeConfirm) {
      barrier(ana());
      edit([](Script& script) {
        *script.room.mutable_offers(0) = offerOf(kBob.toStdString(), {"200005"});
        script.room.add_confirmed_user_ids(kBob.toStdString());
        script.room.set_status("confirmed");
      });
      turn();
    }
    if (c.completes) {
      EXPECT_TRUE(eventually([&] {
        return callsBy(ana(), "CompleteTrade") == completesBefore + 1;
      })) << c.name;
      EXPECT_EQ(callsBy(ana(), "ConfirmTrade"), confirmsBefore + 1) << c.name;
    } else {
      EXPECT_TRUE(eventually([&] { return callsBy(ana(), "ConfirmTrade") == confirmsBefore + 2; }))
          << c.name;
      for (int i = 0; i < 2; ++i) turn();
      const auto confirms = requestsBy<trading::ConfirmTradeRequest>(ana(), "ConfirmTrade");
      ASSERT_EQ(confirms.size(), confirmsBefore + 2) << c.name;
      EXPECT_FALSE(confirms.back().confirmed()) << c.name << ": withdrawn";
      EXPECT_EQ(callsBy(ana(), "CompleteTrade"), completesBefore) << c.name;
      EXPECT_FALSE(screen.model->isOwnConfirmed()) << c.name;
    }
    screen.model->disappear();
  }
}

// Replies held at the server until a later call has answered: a room older than the one shown is
// not applied and drives no completion, and a read sent after a refused completion is applied. A
// read that the server handled before a push or a carry-out but that answers after it is older
// than what the player did: it takes no added card away and brings back no confirmation.
TEST_F(TradingRoomScriptedTest, ARoomOlderThanTheOneShownIsNotApplied) {
  const std::string bobId = kBob.toStdString();
  // A carry-out the server refuses: it reopens the room and takes back both confirmations.
  const auto refuseCarryOut = [](Script& script) {
    if (script.room.status() != "confirmed") {
      script.refusal = ScriptedGrpcServer::Reply::failure(
          grpc::StatusCode::FAILED_PRECONDITION, "Both traders must confirm the trade first.");
      return;
    }
    script.room.set_status("open");
    script.room.clear_confirmed_user_ids();
    script.refusal = ScriptedGrpcServer::Reply::failure(
        grpc::StatusCode::FAILED_PRECONDITION, "The trade cannot be carried out: a card is gone.");
  };
  const auto refusalShown = [](Screen& screen) {
    return screen.model->tradeToastText().contains("cannot be carried out");
  };
  const auto label = [](Screen& screen) {
    return screen.model->property("confirmBarLabel").toString();
  };
  const ScreenCase cases[] = {
      {"a confirmation answered after the refused completion it led to",
       [&](Screen& screen) {
         edit([&](Script& script) {
           *script.room.add_offers() = offerOf(bobId, {"200004"});
           script.room.add_confirmed_user_ids(bobId);
           script.onConfirm = [](trading::TradeRoom& room, bool) {
             if (room.confirmed_user_ids_size() == 2) room.set_status("confirmed");
           };
           script.onComplete = refuseCarryOut;
         });
         show(screen);
         edit([](Script& script) { script.holdAnswers.insert("ConfirmTrade"); });
         screen.model->confirmDialogChoice();
         ASSERT_TRUE(tradingServer_.waitForHeld(1));
         // The next read says "confirmed": the completion goes and is refused.
         turn();
         ASSERT_TRUE(eventually([&] { return refusalShown(screen); }));
         EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 1u);
         // Until a room read after the refusal, the bar offers no completion.
         EXPECT_NE(label(screen), "Complete Trade");
         screen.model->confirmBarTap();
         screen.model->setShowConfirmDialog(false);
         // A round trip (the confirmation is still held): a completion sent before it has arrived.
         valueOf(ana().tradingClient->listInvites());
         settle();
         EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 1u);
         turn();
         EXPECT_EQ(label(screen), "Confirm Trade");
         // The confirmation's answer, "confirmed", comes last.
         releaseAnswer("ConfirmTrade");
         barrier(ana());
         settle();
         EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 1u) << "no completion on a stale room";
         EXPECT_EQ(screen.model->roomStatusValue(), "open");
         EXPECT_EQ(label(screen), "Confirm Trade");
         EXPECT_TRUE(refusalShown(screen)) << screen.model->tradeToastText().toStdString();
       }},
      {"a push answered after a fresher read",
       [&](Screen& screen) {
         edit([&](Script& script) { *script.room.add_offers() = offerOf(bobId, {"200004"}); });
         show(screen);
         edit([](Script& script) { script.holdAnswers.insert("UpdateOffer"); });
         screen.model->addCard("200001");
         pass(250ms);
         ASSERT_TRUE(tradingServer_.waitForHeld(1));
         edit([&](Script& script) { *script.room.mutable_offers(0) = offerOf(bobId, {"200005"}); });
         turn();
         ASSERT_EQ(entryIds(screen.model->partnerEntries()), QStringList({"card:200005"}));
         releaseAnswer("UpdateOffer");
         EXPECT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
         EXPECT_EQ(entryIds(screen.model->partnerEntries()), QStringList({"card:200005"}));
         EXPECT_EQ(entryIds(screen.model->ownEntries()), QStringList({"card:200001"}));
       }},
      {"a read sent before a refusal came back",
       [&](Screen& screen) {
         edit([&](Script& script) {
           confirmedByBoth(script);
           script.onComplete = refuseCarryOut;
           script.holdAnswers.insert("CompleteTrade");
         });
         show(screen);  // the completion is carried out (refused), its answer held
         ASSERT_TRUE(tradingServer_.waitForHeld(1));
         edit([](Script& script) { script.holdAnswers.insert("GetRoom"); });
         pass(1s);  // the next read finds the room reopened
         ASSERT_TRUE(tradingServer_.waitForHeld(2));
         releaseAnswer("CompleteTrade");
         ASSERT_TRUE(eventually([&] { return refusalShown(screen); }));
         const std::size_t before = loopSleeps();
         releaseAnswer("GetRoom");
         ASSERT_TRUE(eventually([&] { return loopSleeps() > before; }));
         EXPECT_EQ(screen.model->roomStatusValue(), "open");
         EXPECT_EQ(label(screen), "Confirm Trade");
         EXPECT_FALSE(screen.model->didSendCompletion());
       }},
      {"a push",
       [&](Screen& screen) {
         show(screen);
         edit([](Script& script) { script.holdPushes = true; });
         screen.model->addCard("200001");
         pass(250ms);
         ASSERT_TRUE(tradingServer_.waitForHeld(1));
         // The next read is handled while the push waits: it holds the offer before the push.
         edit([](Script& script) { script.holdAnswers.insert("GetRoom"); });
         pass(750ms);
         ASSERT_TRUE(tradingServer_.waitForHeld(2));
         releasePush();
         ASSERT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
         QSignalSpy offers(screen.model.get(), &TradingRoomViewModel::offerChanged);
         const std::size_t before = loopSleeps();
         releaseAnswer("GetRoom");
         ASSERT_TRUE(eventually([&] { return loopSleeps() > before; }));
         pass(250ms);  // a push of what that read held would go now
         barrier(ana());
         EXPECT_EQ(entryIds(screen.model->ownEntries()), QStringList({"card:200001"}));
         EXPECT_EQ(offers.count(), 0) << "the added card never left the screen";
         for (const auto& push : requestsBy<trading::UpdateOfferRequest>(ana(), "UpdateOffer")) {
           EXPECT_EQ(push.offer().items_size(), 1) << "no push of the offer before";
         }
         turn();
         EXPECT_EQ(entryIds(screen.model->ownEntries()), QStringList({"card:200001"}));
         EXPECT_FALSE(screen.model->hasLocalChanges());
       }},
      {"a refused carry-out",
       [&](Screen& screen) {
         const std::size_t completes = callsBy(ana(), "CompleteTrade");
         edit([&](Script& script) {
           confirmedByBoth(script);
           script.holdUnhandled.insert("CompleteTrade");
           // A second carry-out finds the room open again.
           script.onComplete = [](Script& again) {
             again.refusal =
                 ScriptedGrpcServer::Reply::failure(grpc::StatusCode::FAILED_PRECONDITION,
                                                    "Both traders must confirm the trade first.");
           };
         });
         show(screen);  // "confirmed": the completion goes and waits unhandled
         ASSERT_TRUE(tradingServer_.waitForHeld(1));
         edit([](Script& script) { script.holdAnswers.insert("GetRoom"); });
         pass(1s);  // the next read is handled before the carry-out: still "confirmed"
         ASSERT_TRUE(tradingServer_.waitForHeld(2));
         edit([](Script& script) {
           script.room.set_status("open");
           script.room.clear_confirmed_user_ids();
         });
         tradingServer_.releaseHeld("/trading.TradingService/CompleteTrade",
                                    ScriptedGrpcServer::Reply::failure(
                                        grpc::StatusCode::FAILED_PRECONDITION,
                                        "The trade cannot be carried out: a card is gone."));
         ASSERT_TRUE(eventually([&] { return refusalShown(screen); }));
         const std::size_t before = loopSleeps();
         releaseAnswer("GetRoom");
         ASSERT_TRUE(eventually([&] { return loopSleeps() > before; }));
         barrier(ana());
         settle();
         EXPECT_EQ(callsBy(ana(), "CompleteTrade"), completes + 1) << "no second carry-out";
         EXPECT_NE(label(screen), "Complete Trade");
         EXPECT_TRUE(refusalShown(screen));
         turn();
         EXPECT_EQ(label(screen), "Confirm Trade");
         EXPECT_FALSE(screen.model->isOwnConfirmed());
         EXPECT_EQ(callsBy(ana(), "CompleteTrade"), completes + 1);
       }},
  };
  playOnFreshRooms(cases);
}

// A room whose trade had ended before it was opened (a finished trade's invite) says so and plays
// nothing of a completion; its invite offers nothing more to this account.
TEST_F(TradingRoomScriptedTest, ARoomThatEndedBeforeItOpenedPlaysNoCompletion) {
  for (const char* status : {"completed", "closed"}) {
    SCOPED_TRACE(status);
    resetRoom();
    edit([&](Script& script) {
      *script.room.add_offers() = offerOf(kBob.toStdString(), {"200004"});
      script.room.set_status(status);
    });
    Screen& screen = anasRoom();
    QSignalSpy completion(screen.model.get(), &TradingRoomViewModel::completionChanged);
    show(screen);
    pass(3s);
    settle();
    EXPECT_EQ(screen.model->errorMessageText(), "This trade has ended.");
    EXPECT_FALSE(screen.model->animateCompletion());
    for (const QList<QVariant>& change : completion) {
      (void)change;
      EXPECT_FALSE(screen.model->property("animateCompletion").toBool());
    }
    EXPECT_EQ(screen.completedNotifications, 0);
    EXPECT_EQ(screen.closes, 0);
    EXPECT_EQ(screen.statsRefreshes, 0);
    EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 0u);
    EXPECT_TRUE(loadRecentTradePartners(ana().settings, kAna).isEmpty());
    EXPECT_TRUE(
        loadFinishedTradeRooms(ana().settings, kAna).contains(QString::fromStdString(kRoom)));
    EXPECT_TRUE(loadFinishedTradeRooms(bob().settings, kBob).isEmpty());
    screen.model->disappear();
    barrier(ana());
  }
}

// Until the room was first read there is nothing to edit or confirm: no tap sends anything, and
// the screen hears through its change signal when the read opens the room.
TEST_F(TradingRoomScriptedTest, ARoomBeforeItsFirstReadOffersNothingToEdit) {
  give(ana(), Ledger::Asset::card, "200001", 3);
  edit([](Script& script) { script.holdUnhandled.insert("GetRoom"); });
  Screen& screen = anasRoom();
  TradingRoomViewModel& room = *screen.model;
  QSignalSpy roomChanges(&room, &TradingRoomViewModel::roomChanged);
  room.appear();
  ASSERT_TRUE(eventually([&] { return tradingServer_.heldCount() == 1; }));
  ASSERT_FALSE(room.ownedCards().empty());
  EXPECT_FALSE(room.property("isTradeOpen").toBool());
  room.openOfferPicker("cards");
  room.setShowCoinsEditor(true);
  room.setShowPartnerWishlist(true);
  room.confirmBarTap();
  room.addCard("200001");
  room.applyCoinsOffer(50);
  pass(1s);
  EXPECT_FALSE(room.property("showPicker").toBool());
  EXPECT_FALSE(room.property("showCoinsEditor").toBool());
  EXPECT_FALSE(room.property("showPartnerWishlist").toBool());
  EXPECT_FALSE(room.property("showConfirmDialog").toBool());
  EXPECT_TRUE(room.ownEntries().empty());
  EXPECT_FALSE(room.hasLocalChanges());

  const int changesBefore = int(roomChanges.count());
  std::string reply;
  edit([&](Script& script) { reply = replyOf<trading::GetRoomResponse>(script.room); });
  tradingServer_.releaseHeld("/trading.TradingService/GetRoom",
                             ScriptedGrpcServer::Reply::ok(reply));
  ASSERT_TRUE(eventually([&] { return room.hasRoom(); }));
  EXPECT_GT(roomChanges.count(), changesBefore);
  EXPECT_TRUE(room.property("isTradeOpen").toBool());
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "UpdateOffer"), 0u);
  EXPECT_EQ(callsBy(ana(), "ConfirmTrade"), 0u);
  room.disappear();
  barrier(ana());
}

// A room read closed takes nothing more: an edit waiting to be sent again is dropped, and the
// room is neither read nor pushed to afterwards.
TEST_F(TradingRoomScriptedTest, ARoomReadClosedStopsReadingAndPushing) {
  give(ana(), Ledger::Asset::card, "200001", 3);
  Screen& screen = anasRoom();
  TradingRoomViewModel& room = *screen.model;
  show(screen);
  ASSERT_TRUE(room.property("isTradeOpen").toBool());
  // The push of this edit fails: it waits for the next read to be sent again.
  edit([](Script& script) { script.failures["UpdateOffer"] = 1; });
  room.addCard("200001");
  pass(250ms);
  ASSERT_TRUE(eventually([&] { return !room.errorMessageText().isEmpty(); }));
  ASSERT_TRUE(room.hasLocalChanges());
  edit([](Script& script) { script.room.set_status("closed"); });
  turn();
  EXPECT_TRUE(room.property("tradeEnded").toBool());
  EXPECT_FALSE(room.property("isTradeOpen").toBool());
  EXPECT_FALSE(room.hasLocalChanges());
  barrier(ana());
  const std::size_t reads = callsBy(ana(), "GetRoom");
  const std::size_t pushes = tradingServer_.received("/trading.TradingService/UpdateOffer").size();
  for (int second = 0; second < 5; ++second) {
    pass(1s);
    settle();
  }
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "GetRoom"), reads);
  EXPECT_EQ(tradingServer_.received("/trading.TradingService/UpdateOffer").size(), pushes);
  room.disappear();
  barrier(ana());
}

// A completion, once sent, runs to its end when the screen goes first: what the trade changes on
// the device is applied all the same, whether the answer comes back or is lost on the way.
TEST_F(TradingRoomScriptedTest, ACompletionSentBeforeTheScreenWentIsAppliedWithoutIt) {
  for (const bool answerLost : {false, true}) {
    SCOPED_TRACE(answerLost ? "answer lost" : "answer late");
    resetRoom();
    ana().settings.remove(perUserDefaultsKey(TradingKeys::recentTradesPrefix, kAna));
    edit([](Script& script) {
      confirmedByBoth(script);
      script.room.mutable_display_names()->insert({kBob.toStdString(), "BobTrades"});
      script.holdAnswers.insert("CompleteTrade");
    });
    Screen& screen = anasRoom();
    show(screen);
    ASSERT_TRUE(eventually([&] { return tradingServer_.heldCount() == 1; }));
    screen.model->back();
    ASSERT_TRUE(eventually([&] { return screen.closes == 1; }));
    screen.model.reset();
    processPostedEvents();
    if (answerLost) {
      edit([](Script& script) { script.heldAnswers.clear(); });
      tradingServer_.releaseHeld(
          "/trading.TradingService/CompleteTrade",
          ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "dropped"));
    } else {
      releaseAnswer("CompleteTrade");
    }
    barrier(ana());
    settle();
    EXPECT_EQ(loadRecentTradePartners(ana().settings, kAna), QStringList({kBob}));
    EXPECT_EQ(screen.collectionRefreshes, 1);
    EXPECT_EQ(screen.statsRefreshes, 1);
    EXPECT_TRUE(
        loadFinishedTradeRooms(ana().settings, kAna).contains(QString::fromStdString(kRoom)));
  }
}

// A room first read ended, with both confirmations as they stood: the screen shows the ended
// trade with nothing that edits or confirms, and no tap sends anything into it.
TEST_F(TradingRoomScriptedTest, AnEndedRoomOffersNothingToEditOrConfirm) {
  give(ana(), Ledger::Asset::card, "200001", 3);
  for (const char* status : {"completed", "closed"}) {
    SCOPED_TRACE(status);
    resetRoom();
    edit([&](Script& script) {
      *script.room.add_offers() = offerOf(kAna.toStdString(), {"200002"});
      *script.room.add_offers() = offerOf(kBob.toStdString(), {"200004"});
      script.room.add_confirmed_user_ids(kAna.toStdString());
      script.room.add_confirmed_user_ids(kBob.toStdString());
      script.room.set_status(status);
    });
    Screen& screen = anasRoom();
    TradingRoomViewModel& room = *screen.model;
    QSignalSpy roomChanges(&room, &TradingRoomViewModel::roomChanged);
    show(screen);
    ASSERT_TRUE(eventually([&] { return !room.ownedCards().empty(); }));
    ASSERT_GT(roomChanges.count(), 0);
    EXPECT_TRUE(room.property("tradeEnded").toBool());
    EXPECT_FALSE(room.property("isTradeOpen").toBool());
    EXPECT_EQ(room.property("confirmBarLabel").toString(), "This trade has ended.");
    EXPECT_EQ(entryIds(room.partnerEntries()), QStringList({"card:200004"}));
    EXPECT_EQ(entryIds(room.ownEntries()), QStringList({"card:200002"}));

    room.confirmBarTap();
    room.confirmDialogChoice();
    room.openOfferPicker("cards");
    room.setShowCoinsEditor(true);
    room.setShowPartnerWishlist(true);
    room.addCard("200001");
    room.removeOfferEntry("200002");
    room.applyCoinsOffer(50);
    pass(1s);
    barrier(ana());
    settle();
    EXPECT_FALSE(room.property("showConfirmDialog").toBool());
    EXPECT_FALSE(room.property("showPicker").toBool());
    EXPECT_FALSE(room.property("showCoinsEditor").toBool());
    EXPECT_FALSE(room.property("showPartnerWishlist").toBool());
    EXPECT_EQ(entryIds(room.ownEntries()), QStringList({"card:200002"}));
    EXPECT_FALSE(room.hasLocalChanges());
    for (const char* method : {"CompleteTrade", "ConfirmTrade", "UpdateOffer"}) {
      EXPECT_EQ(callsBy(ana(), method), 0u) << method;
    }
    room.disappear();
    barrier(ana());
  }
}

// Servers that speak otherwise than the local world: one that lists the own offer in another
// order, one that keeps "confirmed" after it refused the carry-out, one whose re-read after a
// lost completion lists the player as completed while still "confirmed". The partner's changes
// and leaving still show, and the trade completes.
TEST_F(TradingRoomScriptedTest, AnOddServerNeverHoldsThePartnersSideBack) {
  const std::string anaId = kAna.toStdString();
  const std::string bobId = kBob.toStdString();
  give(ana(), Ledger::Asset::card, "200001", 3);
  give(ana(), Ledger::Asset::card, "200002", 3);
  const ScreenCase cases[] = {
      {"the own offer in another order",
       [&](Screen& screen) {
         // The server answers a push with the offer as sent, and stores and reads it in reverse.
         serve<trading::UpdateOfferRequest, trading::UpdateOfferResponse>(
             "UpdateOffer", [](Script& script, const std::string& user, const auto& request) {
               trading::TradeRoom echoed = script.room;
               applyOffer(echoed, user, request.offer());
               script.refusal =
                   ScriptedGrpcServer::Reply::ok(replyOf<trading::UpdateOfferResponse>(echoed));
               trading::TradeOffer reversed = request.offer();
               std::reverse(reversed.mutable_items()->begin(), reversed.mutable_items()->end());
               applyOffer(script.room, user, reversed);
               return true;
             });
         show(screen);
         ASSERT_TRUE(eventually([&] { return screen.model->ownedCards().size() >= 2; }));
         screen.model->addCard("200001");
         screen.model->addCard("200002");
         pass(250ms);
         ASSERT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
         edit([&](Script& script) {
           *script.room.add_offers() = offerOf(bobId, {"200005"});
           script.room.add_confirmed_user_ids(bobId);
         });
         turn();
         EXPECT_EQ(entryIds(screen.model->partnerEntries()), QStringList({"card:200005"}));
         EXPECT_TRUE(screen.model->isPartnerConfirmed());
         edit([&](Script& script) {
           script.room.clear_user_ids();
           script.room.add_user_ids(anaId);
         });
         turn();
         EXPECT_TRUE(screen.model->showUserLeftAlert());
       }},
      {"confirmed kept after a refusal",
       [&](Screen& screen) {
         edit([&](Script& script) {
           confirmedByBoth(script);
           // Refused, and the room stays "confirmed".
           script.onComplete = [](Script& again) {
             again.refusal = ScriptedGrpcServer::Reply::failure(
                 grpc::StatusCode::FAILED_PRECONDITION, "The trade cannot be carried out.");
           };
         });
         const std::size_t before = callsBy(ana(), "CompleteTrade");
         show(screen);
         ASSERT_TRUE(eventually([&] { return callsBy(ana(), "CompleteTrade") == before + 1; }));
         ASSERT_TRUE(eventually([&] { return !screen.model->didSendCompletion(); }));
         edit([&](Script& script) { *script.room.mutable_offers(0) = offerOf(bobId, {"200006"}); });
         turn();
         EXPECT_EQ(entryIds(screen.model->partnerEntries()), QStringList({"card:200006"}));
         turn();
         EXPECT_EQ(callsBy(ana(), "CompleteTrade"), before + 1)
             << "a refusal is not sent again by itself";
         edit([](Script& script) { script.room.set_status("completed"); });
         turn();
         EXPECT_TRUE(eventually([&] { return screen.model->animateCompletion(); }));
       }},
      {"completed listed after a lost answer",
       [&](Screen& screen) {
         edit([&](Script& script) {
           confirmedByBoth(script);
           // Carried out for Ana (the partner's part still to come), its answer lost.
           script.onComplete = [anaId](Script& again) {
             again.room.add_completed_user_ids(anaId);
             again.refusal =
                 ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "lost");
           };
         });
         const std::size_t before = callsBy(ana(), "CompleteTrade");
         show(screen);
         ASSERT_TRUE(eventually([&] { return callsBy(ana(), "CompleteTrade") == before + 1; }));
         turn();
         turn();
         barrier(ana());
         EXPECT_EQ(callsBy(ana(), "CompleteTrade"), before + 1) << "gone through: not sent again";
         EXPECT_FALSE(screen.model->tradeToastText().contains("lost"));
         edit([&](Script& script) { *script.room.mutable_offers(0) = offerOf(bobId, {"200006"}); });
         turn();
         EXPECT_EQ(entryIds(screen.model->partnerEntries()), QStringList({"card:200006"}));
         edit([](Script& script) { script.room.set_status("completed"); });
         turn();
         EXPECT_TRUE(eventually([&] { return screen.model->animateCompletion(); }));
       }},
  };
  playOnFreshRooms(cases, [&](Screen& screen) {
    // A read still on its way finds the next case's room: this room goes with its case.
    screen.model.reset();
    processPostedEvents();
    serve<trading::UpdateOfferRequest, trading::UpdateOfferResponse>(
        "UpdateOffer", [](Script& script, const std::string& user, const auto& request) {
          applyOffer(script.room, user, request.offer());
          return true;
        });
  });
}

// Every call of the room stops at its time-out with a message, and the room goes on: its loading
// steps before the first read, the steps after a trade, and a completion whose answer never comes
// (the room is read again before a failure is said, and here it says the trade went through).
TEST_F(TradingRoomScriptedTest, AStalledCallEndsAtItsTimeOutWithAMessage) {
  const QString unavailable(GameText::unavailable);
  const auto stallGame = [&](const std::string& method) {
    gameServer_.onUnary("/game.GameService/" + method,
                        [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  };
  // Moves the clock a second at a time until `done`, at most `seconds`.
  const auto passUntil = [&](int seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds && !done(); ++i) {
      pass(1s);
      settle();
    }
    return done();
  };
  enum class Stage { loading, afterTrade, completion };
  struct Case {
    const char* name;
    Stage stage;
    std::string gameMethod;  // the stalled game call; "" for the completion
    bool viaOwnedCardRefresh = false;
  };
  const Case cases[] = {
      {"owned cards", Stage::loading, "GetOwnedCards"},
      {"owned packs", Stage::loading, "GetOwnedPacks"},
      {"pack catalogue", Stage::loading, "GetPacks"},
      {"coins", Stage::loading, "GetUserStats"},
      {"coins after the trade", Stage::afterTrade, "GetUserStats"},
      {"owned cards after the trade", Stage::afterTrade, "GetOwnedCards", true},
      {"a completion carried out but never answered", Stage::completion, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetRoom();
    Screen& screen = anasRoom([&](TradingEnvironment& environment) {
      if (!c.viaOwnedCardRefresh) return;
      GRPCLoginService* game = ana().gameClient.get();
      environment.refreshOwnedCards = [game](std::stop_token stop) -> QCoro::Task<void> {
        co_await game->getOwnedCards(std::move(stop));
      };
    });
    TradingRoomViewModel& room = *screen.model;
    QStringList toasts;
    QObject::connect(&room, &TradingRoomViewModel::toastChanged, &room, [&] {
      if (!room.tradeToastText().isEmpty()) toasts << room.tradeToastText();
    });
    if (c.stage == Stage::loading) {
      stallGame(c.gameMethod);
      room.appear();
      ASSERT_TRUE(eventually([&] { return gameServer_.heldCount() == 1; }));
      EXPECT_TRUE(passUntil(11, [&] { return room.hasRoom(); })) << "the room is read";
      EXPECT_EQ(toasts, QStringList({unavailable}));
    } else if (c.stage == Stage::afterTrade) {
      show(screen);
      const std::size_t leaves = callsBy(ana(), "LeaveRoom");
      stallGame(c.gameMethod);
      edit([](Script& script) { script.room.set_status("completed"); });
      turn();
      ASSERT_TRUE(room.animateCompletion());
      ASSERT_TRUE(eventually([&] { return gameServer_.heldCount() == 1; }));
      EXPECT_TRUE(passUntil(14, [&] { return screen.closes == 1; })) << "the overlay ends";
      EXPECT_FALSE(room.animateCompletion());
      EXPECT_EQ(toasts, QStringList({unavailable}));
      EXPECT_EQ(screen.completedNotifications, 1);
      EXPECT_EQ(callsBy(ana(), "LeaveRoom"), leaves + 1);
    } else {
      show(screen);
      edit([](Script& script) {
        script.room.add_confirmed_user_ids(kAna.toStdString());
        script.room.add_confirmed_user_ids(kBob.toStdString());
        script.room.set_status("confirmed");
        script.holdAnswers.insert("CompleteTrade");  // carried out, never answered
      });
      turn();
      ASSERT_TRUE(tradingServer_.waitForHeld(1));
      EXPECT_TRUE(passUntil(4, [&] { return screen.closes == 1; })) << "the next read completes";
      const std::size_t reads = callsBy(ana(), "GetRoom");
      EXPECT_TRUE(passUntil(10, [&] { return tradingServer_.heldCount() == 0; }))
          << "the completion is stopped at its time-out";
      EXPECT_TRUE(eventually([&] { return callsBy(ana(), "GetRoom") == reads + 1; }))
          << "the room is read again";
      settle();
      EXPECT_TRUE(toasts.isEmpty()) << toasts.join(", ").toStdString();
      EXPECT_EQ(room.errorMessageText(), QString());
      EXPECT_EQ(screen.completedNotifications, 1);
    }
    room.disappear();
    game_.serveOn(gameServer_);
    barrier(ana());
  }
}

// A trading call the server never answers ends at its time-out: the room's error line says so,
// the room goes on, and what the call carried is sent again.
TEST_F(TradingRoomScriptedTest, ACallWithoutAnAnswerTimesOutSaysSoAndIsSentAgain) {
  for (const std::string method : {"UpdateOffer", "GetRoom"}) {
    SCOPED_TRACE(method);
    resetRoom();
    Screen& screen = anasRoom();
    show(screen);
    const std::size_t sent = callsBy(ana(), method);
    edit([&](Script& script) { script.holdAnswers.insert(method); });
    if (method == "UpdateOffer") {
      screen.model->addCard("200001");
      pass(250ms);
    } else {
      pass(1s);
    }
    ASSERT_TRUE(tradingServer_.waitForHeld(1));
    QSignalSpy errors(screen.model.get(), &TradingRoomViewModel::errorChanged);
    for (int i = 0; i < 12 && tradingServer_.heldCount() > 0; ++i) {
      pass(1s);
      settle();
    }
    ASSERT_TRUE(tradingServer_.waitUntilNoneHeld()) << "the call was stopped";
    EXPECT_TRUE(eventually(
        [&] { return screen.model->tradeToastText() == QString(GameText::unavailable); }));
    EXPECT_GE(errors.count(), 1);
    for (int i = 0; i < 5 && callsBy(ana(), method) < sent + 2; ++i) {
      pass(1s);
      settle();
    }
    EXPECT_GE(callsBy(ana(), method), sent + 2) << "sent again";
    if (method == "UpdateOffer") {
      EXPECT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
      EXPECT_EQ(entryIds(screen.model->ownEntries()), QStringList({"card:200001"}));
    }
    screen.model->disappear();
    barrier(ana());
  }
}

// A partner offer that repeats a card or a pack shows it once with the counts added, in the
// column as in the completion overlay.
TEST_F(TradingRoomScriptedTest, ARepeatedIdInAnOfferShowsItsCount) {
  edit([](Script& script) {
    *script.room.add_offers() =
        offerOf(kBob.toStdString(), {"200004", "200005", "200004"}, {"gold_pack", "gold_pack"});
  });
  Screen& screen = anasRoom();
  show(screen);
  for (const char* property : {"partnerEntries", "completionRightEntries"}) {
    const QVariantList entries = screen.model->property(property).toList();
    ASSERT_EQ(entries.size(), 3) << property;
    EXPECT_EQ(entries[0].toMap().value("id"), "200004") << property;
    EXPECT_EQ(entries[0].toMap().value("count").toInt(), 2) << property;
    EXPECT_EQ(entries[1].toMap().value("count").toInt(), 1) << property;
    EXPECT_EQ(entries[2].toMap().value("id"), "gold_pack") << property;
    EXPECT_EQ(entries[2].toMap().value("count").toInt(), 2) << property;
    EXPECT_EQ(TradeRoomLayout::countBadge(entries[0].toMap(), false), "x2") << property;
  }
  const QVariantList cardSlots =
      TradeRoomLayout::slots(screen.model->property("partnerEntries").toList(), "card", false);
  QStringList keys;
  for (const QVariant& slot : cardSlots) keys.append(slot.toMap().value("key").toString());
  EXPECT_EQ(keys.count("card:200004"), 1);
  EXPECT_EQ(keys.count("card:200005"), 1);
}

TEST_F(TradingRoomScriptedTest, TheBarReadingCompleteTradeCompletesInsteadOfOfferingUnconfirm) {
  edit([](Script& script) {
    script.room.add_confirmed_user_ids(kAna.toStdString());
    script.room.add_confirmed_user_ids(kBob.toStdString());
  });
  Screen& screen = anasRoom();
  show(screen);
  ASSERT_EQ(screen.model->property("confirmBarLabel").toString(), "Complete Trade");
  screen.model->confirmBarTap();
  EXPECT_FALSE(screen.model->showConfirmDialog());
  EXPECT_TRUE(eventually([&] { return screen.model->animateCompletion(); }));
  EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 1u);
  EXPECT_EQ(callsBy(ana(), "ConfirmTrade"), 0u);

  // Waiting for the partner: the dialog, whose button withdraws.
  resetRoom();
  edit([](Script& script) { script.room.add_confirmed_user_ids(kAna.toStdString()); });
  Screen& waiting = anasRoom();
  show(waiting);
  EXPECT_EQ(waiting.model->property("confirmBarLabel").toString(), "Waiting for Partner");
  waiting.model->confirmBarTap();
  EXPECT_TRUE(waiting.model->showConfirmDialog());
  EXPECT_EQ(waiting.model->property("confirmDialogButtonLabel").toString(), "Unconfirm");
}

// The dialog's button does what it read when the dialog opened, though the room changed the own
// confirmation meanwhile (a partner's edit takes it back, another device adds it).
TEST_F(TradingRoomScriptedTest, TheConfirmDialogDoesWhatItsButtonSaid) {
  struct Case {
    const char* name;
    bool confirmedAtOpen;
    const char* label;
  };
  const Case cases[] = {
      {"opened on Unconfirm", true, "Unconfirm"},
      {"opened on Confirm", false, "Confirm"},
  };
  for (const Case& c : cases) {
    resetRoom();
    edit([&](Script& script) {
      if (c.confirmedAtOpen) script.room.add_confirmed_user_ids(kAna.toStdString());
    });
    Screen& screen = anasRoom();
    show(screen);
    screen.model->confirmBarTap();
    ASSERT_TRUE(screen.model->showConfirmDialog()) << c.name;
    EXPECT_EQ(screen.model->property("confirmDialogButtonLabel").toString(), c.label) << c.name;
    edit([&](Script& script) {
      script.room.clear_confirmed_user_ids();
      if (!c.confirmedAtOpen) script.room.add_confirmed_user_ids(kAna.toStdString());
    });
    turn();
    ASSERT_NE(screen.model->isOwnConfirmed(), c.confirmedAtOpen) << c.name;
    EXPECT_EQ(screen.model->property("confirmDialogButtonLabel").toString(), c.label) << c.name;
    // The view hides the dialog, then reports the tap on its first button.
    const std::size_t before = callsBy(ana(), "ConfirmTrade");
    screen.model->setShowConfirmDialog(false);
    screen.model->confirmDialogChoice();
    EXPECT_TRUE(eventually([&] { return callsBy(ana(), "ConfirmTrade") == before + 1; })) << c.name;
    const auto sent = requestsBy<trading::ConfirmTradeRequest>(ana(), "ConfirmTrade");
    EXPECT_EQ(sent.back().confirmed(), !c.confirmedAtOpen) << c.name;
    screen.model->disappear();
  }
}

// The room turns "confirmed" while an edit waits for its push, and "Complete Trade" is tapped:
// the edit goes first, and only the offer on screen is completed.
TEST_F(TradingRoomScriptedTest, CompletionSendsAWaitingEditFirst) {
  edit([](Script& script) {
    *script.room.add_offers() = offerOf(kAna.toStdString(), {"200001", "200002"});
    script.room.add_confirmed_user_ids(kAna.toStdString());
  });
  Screen& screen = anasRoom();
  show(screen);
  pass(250ms);
  ASSERT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
  edit([](Script& script) { script.holdPushes = true; });
  screen.model->removeOfferEntry("200001");
  edit([](Script& script) {
    script.room.add_confirmed_user_ids(kBob.toStdString());
    script.room.set_status("confirmed");
  });
  turn();
  ASSERT_TRUE(tradingServer_.waitForHeld(1));
  // That read was handled while the edit's push waited: its "confirmed" is older than the edit.
  EXPECT_NE(screen.model->property("confirmBarLabel").toString(), "Complete Trade");
  // A round trip: a CompleteTrade sent before it has arrived.
  valueOf(ana().tradingClient->listInvites());
  settle();
  EXPECT_EQ(callsBy(ana(), "CompleteTrade"), 0u) << "nothing completes before the edit is sent";
  edit([](Script& script) { script.holdPushes = false; });
  releasePush();
  turn();
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "CompleteTrade") == 1; }));
  const auto pushes = requestsBy<trading::UpdateOfferRequest>(ana(), "UpdateOffer");
  ASSERT_FALSE(pushes.empty());
  EXPECT_EQ(pushes.back().offer().items_size(), 1);
  EXPECT_EQ(pushes.back().offer().items(0).card_id(), "200002");
}

// A partner offer of server length: the room and its completion overlay keep the first 1,000
// entries, and reads that bring the same offer tell QML nothing.
TEST_F(TradingRoomScriptedTest, AHugePartnerOfferIsBoundedAndRebuiltOnlyWhenItChanges) {
  edit([](Script& script) {
    std::vector<std::string> cards;
    for (int i = 0; i < 1500; ++i) cards.push_back("card-" + std::to_string(i));
    *script.room.add_offers() = offerOf(kBob.toStdString(), cards);
  });
  Screen& screen = anasRoom();
  QSignalSpy partner(screen.model.get(), &TradingRoomViewModel::partnerEntriesChanged);
  QSignalSpy overlay(screen.model.get(), &TradingRoomViewModel::completionEntriesChanged);
  show(screen);
  const QVariantList shown = screen.model->property("partnerEntries").toList();
  ASSERT_EQ(shown.size(), 1000);
  EXPECT_EQ(shown.front().toMap().value("id").toString(), "card-0");
  EXPECT_EQ(screen.model->property("completionRightEntries").toList().size(), 1000);
  partner.clear();
  overlay.clear();
  turn();
  turn();
  EXPECT_EQ(partner.count(), 0) << "the same offer read again";
  EXPECT_EQ(overlay.count(), 0);
  edit([](Script& script) { *script.room.mutable_offers(0) = offerOf(kBob.toStdString(), {"x"}); });
  turn();
  EXPECT_EQ(partner.count(), 1);
  EXPECT_EQ(screen.model->property("partnerEntries").toList().size(), 1);
  screen.model->disappear();
}

TEST_F(TradingRoomScriptedTest, EveryEntryOfALongOfferIsShownAndRemovable) {
  edit([](Script& script) {
    *script.room.add_offers() = offerOf(kAna.toStdString(), {"200001", "200003"},
                                        {"gold_pack", "bronze_pack", "starter_pack"});
    *script.room.add_offers() =
        offerOf(kBob.toStdString(), {"200002", "200004", "200005", "200006"},
                {"gold_pack", "walkout_pack"});
  });
  Screen& screen = anasRoom();
  show(screen);
  EXPECT_EQ(screen.model->property("ownEntries").toList().size(), 5);
  EXPECT_EQ(screen.model->property("partnerEntries").toList().size(), 6);
  screen.model->removeOfferEntry("starter_pack");
  EXPECT_EQ(entryIds(screen.model->ownEntries()),
            QStringList({"card:200001", "card:200003", "pack:gold_pack", "pack:bronze_pack"}));
  pass(250ms);
  EXPECT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
  const auto pushed = requestsBy<trading::UpdateOfferRequest>(ana(), "UpdateOffer").back();
  EXPECT_EQ(pushed.offer().packs_size(), 2);
}

TEST_F(TradingRoomScriptedTest, TheCompletionShowsTheRoomsOffersAndDropsAPendingEdit) {
  edit([](Script& script) {
    *script.room.add_offers() = offerOf(kAna.toStdString(), {"200001"}, {}, 40);
    *script.room.add_offers() = offerOf(kBob.toStdString(), {"200004"});
  });
  Screen& screen = anasRoom();
  show(screen);
  pass(900ms);
  barrier(ana());
  const std::size_t pushes = callsBy(ana(), "UpdateOffer");  // the merge's echo
  screen.model->addCard("200003");
  screen.model->applyCoinsOffer(99);
  edit([](Script& script) { script.room.set_status("completed"); });
  pass(100ms);
  EXPECT_TRUE(eventually([&] { return screen.model->animateCompletion(); }));
  EXPECT_EQ(entryIds(screen.model->completionLeftEntries()), QStringList({"card:200001"}));
  EXPECT_EQ(screen.model->property("completionLeftCoins").toDouble(), 40);
  EXPECT_EQ(entryIds(screen.model->completionRightEntries()), QStringList({"card:200004"}));
  pass(250ms);
  barrier(ana());
  EXPECT_EQ(callsBy(ana(), "UpdateOffer"), pushes) << "no push into a finished trade";
}

TEST_F(TradingRoomScriptedTest, TheWishlistImagesLoadBesideTheRefreshLoop) {
  TestImageCdn cdn(identity_);
  ImageCache cache(dir_.path() + "/card-images");
  AppBundle bundle(dir_.path() + "/bundle");
  ReviewPlaceholderAssets placeholders(bundle, ana().settings);
  CardImageLoader images(
      CardImageLoader::Options{cdn.baseUrl(), caPath_, &ana().settings, &cache, &placeholders});
  cdn.addCardImage("200005");
  cdn.hold("/players/200005.png");
  saveLocalWishlist(bob().settings, {"200005"}, kBob);
  valueOf(bob().tradingClient->updateWishlist({[] {
    trading::WishlistItem item;
    item.set_card_id("200005");
    item.set_desired_count(1);
    return item;
  }()}));

  Screen& screen = anasRoom([&](TradingEnvironment& environment) { environment.images = &images; });
  show(screen);
  ASSERT_TRUE(cdn.waitForHeld(1));
  EXPECT_EQ(screen.model->partnerWishlistItems().size(), 1u);
  EXPECT_FALSE(screen.model->isLoading()) << "the first refresh ended while the image loads";
  turn();
  turn();
  EXPECT_EQ(callsBy(ana(), "GetRoom"), 3u);
  EXPECT_EQ(cdn.heldCount(), 1) << "the images are asked for once";
  EXPECT_EQ(callsBy(ana(), "GetWishlist"), 1u) << "a wishlist with items is asked for once";
  cdn.releaseAll();
  // Shares the download of the prefetch, so that it has ended too.
  valueOf(images.loadCardImage("200005"));
  screen.model->disappear();
  screens_.clear();
  processPostedEvents();
}

TEST_F(TradingRoomScriptedTest, ARoomOpenedOnItsOwnDrawsTheArtOfItsCards) {
  TestImageCdn cdn(identity_);
  ImageCache cache(dir_.path() + "/card-images");
  AppBundle bundle(dir_.path() + "/bundle");
  ReviewPlaceholderAssets placeholders(bundle, ana().settings);
  CardImageLoader images(
      CardImageLoader::Options{cdn.baseUrl(), caPath_, &ana().settings, &cache, &placeholders});
  cdn.addCardImage("200005");
  cdn.addSmallCardImage("200005");
  // As after a launch whose first trade room came from an invite, not from the trading screens.
  setCardThumbnailServices({});
  Screen& screen = anasRoom([&](TradingEnvironment& environment) { environment.images = &images; });
  show(screen);
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "the picker's small card" : "an offered card");
    CardThumbnailLoader thumbnail;
    thumbnail.setSmall(small);
    thumbnail.setCardId("200005");
    thumbnail.appear();
    EXPECT_TRUE(eventually([&] { return thumbnail.hasImage(); }));
  }
  // A second room open at once (one joined from an invite prompt): the first to close leaves
  // the other its art; the last gives back what was there before.
  Screen& second = anasRoom([&](TradingEnvironment& environment) { environment.images = &images; });
  screen.model->disappear();
  screens_.front().reset();
  processPostedEvents();
  EXPECT_EQ(cardThumbnailServices().images, &images) << "the open room keeps its art";
  second.model->disappear();
  screens_.clear();
  processPostedEvents();
  EXPECT_EQ(cardThumbnailServices().images, nullptr) << "the room's loader goes with it";
}

TEST_F(TradingRoomScriptedTest, OwnAndPartnerReactionsOfOneMillisecondKeepTheirOwnBubbles) {
  const std::int64_t now = clock_.now().toMSecsSinceEpoch();
  edit([&](Script& script) {
    (*script.room.mutable_status_messages())[kBob.toStdString()] =
        QStringLiteral("Hi\n:emoji:%1:\U0001F642").arg(now).toStdString();
  });
  Screen& screen = anasRoom();
  show(screen);
  screen.model->pickEmoji(QStringLiteral("\U0001F525"));
  const QVariantList events = screen.model->property("reactionEvents").toList();
  ASSERT_EQ(events.size(), 2);
  EXPECT_EQ(events[0].toMap()["id"], events[1].toMap()["id"]) << "one millisecond";
  EXPECT_NE(events[0].toMap()["key"], events[1].toMap()["key"]);
  EXPECT_EQ(events[0].toMap()["side"], "partner");
  EXPECT_EQ(events[1].toMap()["side"], "you");
  EXPECT_EQ(screen.model->property("partnerStatusMessage").toString(), "Hi");
  EXPECT_EQ(screen.model->lastSeenPartnerReactionTs(), now);
}

TEST_F(TradingRoomScriptedTest, MalformedRepliesReadAsEmpty) {
  game::GetPacksResponse undecodable;
  undecodable.set_payload("{\"packs\": [ not json");
  gameServer_.onUnary(
      "/game.GameService/GetPacks", [undecodable](const ScriptedGrpcServer::ReceivedCall&) {
        return std::optional(ScriptedGrpcServer::Reply::ok(undecodable.SerializeAsString()));
      });
  // A reply without a room, then a room whose offers hold counts below 1 and a partner whose
  // display name is blank.
  tradingServer_.onUnary(
      "/trading.TradingService/GetRoom", [](const ScriptedGrpcServer::ReceivedCall&) {
        return std::optional(
            ScriptedGrpcServer::Reply::ok(trading::GetRoomResponse().SerializeAsString()));
      });
  Screen& screen = anasRoom();
  show(screen);
  EXPECT_TRUE(screen.model->hasRoom());
  EXPECT_TRUE(screen.model->packDefinitions().empty()) << "an undecodable catalogue";
  EXPECT_EQ(screen.model->property("partnerColumnTitle").toString(), "Partner");
  EXPECT_EQ(screen.model->property("confirmBarLabel").toString(), "Confirm Trade");
  EXPECT_TRUE(screen.model->property("ownEntries").toList().isEmpty());
  EXPECT_EQ(screen.model->packInfoForId("bronze_pack")["name"].toString(), "bronze_pack");

  edit([](Script& script) {
    trading::TradeOffer offer = offerOf(kBob.toStdString(), {"200001", "200002"}, {"gold_pack"});
    offer.mutable_items(1)->set_count(0);
    offer.mutable_packs(0)->set_count(-4);
    *script.room.add_offers() = offer;
    (*script.room.mutable_display_names())[kBob.toStdString()] = "   ";
  });
  serve<trading::GetRoomRequest, trading::GetRoomResponse>(
      "GetRoom", [](Script&, const std::string&, const trading::GetRoomRequest&) { return true; });
  turn();
  EXPECT_EQ(entryIds(screen.model->partnerEntries()), QStringList({"card:200001"}));
  EXPECT_EQ(screen.model->property("partnerColumnTitle").toString(), "bob")
      << "a blank display name falls back to the user id";
}

TEST_F(TradingRoomScriptedTest, PresentedScreensLiveWhileTheyShowAndReportToTheRoom) {
  Screen& screen = anasRoom();
  show(screen);
  TradingRoomViewModel& room = *screen.model;
  QSignalSpy presentations(&room, &TradingRoomViewModel::presentationChanged);

  // The offer picker: a sheet in compact width, a cover in regular width, on the asked tab.
  room.openOfferPicker("packs");
  EXPECT_EQ(room.property("pickerMode").toString(), "packs");
  EXPECT_EQ(room.property("pickerPresentation").toString(), "sheet");
  room.setProperty("regularWidth", true);
  EXPECT_EQ(room.property("pickerPresentation").toString(), "cover");
  auto* picker = room.property("offerPickerViewModel").value<QObject*>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->property("mode").toString(), "packs");
  QPointer<QObject> pickerAlive(picker);
  QMetaObject::invokeMethod(picker, "addPack", Q_ARG(QString, "starter_pack"));
  EXPECT_EQ(entryIds(room.ownEntries()), QStringList({"pack:starter_pack"}));
  EXPECT_FALSE(room.showPicker()) << "the picker closes after a choice";
  EXPECT_EQ(room.property("offerPickerViewModel").value<QObject*>(), nullptr);
  EXPECT_EQ(room.property("pickerPresentation").toString(), "");
  processPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(pickerAlive.isNull()) << "released once closed";

  // The partner's wishlist: its choice goes through the room's card rules.
  room.setShowPartnerWishlist(true);
  auto* wishlist = room.property("partnerWishlistViewModel").value<QObject*>();
  ASSERT_NE(wishlist, nullptr);
  QMetaObject::invokeMethod(wishlist, "addAndClose", Q_ARG(QString, "200002"));
  EXPECT_EQ(room.errorMessageText(), "You must keep at least 1 copy.");
  EXPECT_FALSE(room.showPartnerWishlist());

  // The emoji sheet: a pick is a reaction, and the sheet closes.
  room.setShowEmojiPicker(true);
  auto* emoji = room.property("emojiPickerViewModel").value<QObject*>();
  ASSERT_NE(emoji, nullptr);
  QMetaObject::invokeMethod(emoji, "pick", Q_ARG(QString, QStringLiteral("\U0001F44D")));
  EXPECT_FALSE(room.showEmojiPicker());
  EXPECT_EQ(room.reactionEvents().size(), 1);
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "EnsureProfile") == 1; }));

  // The coin popout and the alerts are plain flags.
  room.openCoinsEditor();
  EXPECT_TRUE(room.property("showCoinsEditor").toBool());
  room.setProperty("showCoinsEditor", false);
  room.setProperty("showPartnerMessageAlert", true);
  EXPECT_TRUE(room.showPartnerMessageAlert());
  EXPECT_GE(presentations.count(), 10);
}

TEST_F(TradingRoomScriptedTest, APendingCoinOfferStaysUntilTheServerShowsIt) {
  // A server that holds the coins back: it keeps 100 whatever is offered.
  serve<trading::UpdateOfferRequest, trading::UpdateOfferResponse>(
      "UpdateOffer", [](Script& script, const std::string& user, const auto& request) {
        trading::TradeOffer offer = request.offer();
        offer.set_coins(std::min(offer.coins(), 100));
        applyOffer(script.room, user, offer);
        return true;
      });
  Screen& screen = anasRoom();
  show(screen);
  screen.model->applyCoinsOffer(300);
  pass(250ms);
  EXPECT_TRUE(eventually([&] { return !screen.model->hasLocalChanges(); }));
  EXPECT_TRUE(screen.model->pendingCoinsUpdate());
  turn(1, 750ms);
  EXPECT_EQ(screen.model->property("ownCoinsOffer").toDouble(), 300) << "the local offer stays";
  EXPECT_TRUE(screen.model->pendingCoinsUpdate());

  edit([](Script& script) { script.room.mutable_offers(0)->set_coins(300); });
  turn();
  EXPECT_FALSE(screen.model->pendingCoinsUpdate());
  edit([](Script& script) { script.room.mutable_offers(0)->set_coins(20); });
  turn();
  EXPECT_EQ(screen.model->property("ownCoinsOffer").toDouble(), 20) << "clean: the server's coins";

  // The own offer gone from the room: an empty own side.
  edit([](Script& script) { script.room.clear_offers(); });
  turn();
  EXPECT_EQ(screen.model->property("ownCoinsOffer").toDouble(), 0);
  EXPECT_TRUE(screen.model->property("ownEntries").toList().isEmpty());
}

// The trade belongs to the account that made it: with nobody signed in (its own name gone), the
// completion refreshes, records and announces nothing.
TEST_F(TradingRoomScriptedTest, ACompletionWithNobodySignedInRecordsNothingAndEnds) {
  int ownedCardRefreshes = 0;
  Screen& screen = anasRoom([&](TradingEnvironment& environment) {
    environment.refreshOwnedCards = [&](std::stop_token) -> QCoro::Task<void> {
      ++ownedCardRefreshes;
      co_return;
    };
  });
  show(screen);
  ana().settings.setValue(QString(TradingKeys::signedInAccount), QString());
  edit([](Script& script) { script.room.set_status("completed"); });
  turn();
  EXPECT_TRUE(screen.model->animateCompletion());
  pass(2800ms);
  settle();
  EXPECT_EQ(screen.statsRefreshes, 0);
  EXPECT_EQ(screen.collectionRefreshes, 0);
  EXPECT_EQ(ownedCardRefreshes, 0);
  EXPECT_EQ(screen.completedNotifications, 0);
  EXPECT_TRUE(loadRecentTradePartners(ana().settings, QString()).isEmpty());
  EXPECT_TRUE(loadRecentTradePartners(ana().settings, kAna).isEmpty());
  // The overlay still ends and the room is left.
  EXPECT_TRUE(eventually([&] { return screen.closes == 1; }));
  EXPECT_FALSE(screen.model->animateCompletion());
  EXPECT_TRUE(eventually([&] { return callsBy(ana(), "LeaveRoom") == 1u; }));
}

TEST_F(TradingRoomScriptedTest, ANewerToastReplacesTheTextAndItsTimer) {
  Screen& screen = anasRoom();
  TradingRoomViewModel& room = *screen.model;
  QSignalSpy toasts(&room, &TradingRoomViewModel::toastChanged);
  room.showTradeToast("first");
  pass(1s);
  room.showTradeToast("second");
  pass(2499ms);
  EXPECT_EQ(room.property("tradeToastMessage").toString(), "second");
  EXPECT_TRUE(room.property("showsToast").toBool());
  pass(1ms);
  EXPECT_EQ(room.property("tradeToastMessage").toString(), "");
  EXPECT_EQ(toasts.count(), 3);
}

}  // namespace
}  // namespace ostrel::testing
