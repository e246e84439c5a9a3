/*
 * Checks what the root model does with owned cards, both when it fetches them and after the
 * collection has changed. refreshOwnedCards writes the ids to the user's file and then updates the
 * image record and the collection; refreshCollectionAfterChange reads the progress and then renews
 * the groups. The server's replies are scripted, and the fixture's hooks note their names in
 * collectionSteps_, so that the tests can compare the exact order of steps. The failure cases pin
 * down which steps still run.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "RootViewFixture.h"
#include "net/GRPCLoginService.h"
#include "players/PlayersKeys.h"

namespace ostrel::testing {
namespace {

// Three players, while the first test owns only two of them, so a lookup built from the owned
// cards alone would show up as size 2 instead of 3.
QByteArray threePlayers() {
  return R"({"config_version":3,"players":[
    {"id":"id1","name":"Ada One","cardImage":"art1","date":1},
    {"id":"id2","name":"Bea Two","cardImage":"art2","date":2},
    {"id":"id3","name":"Cy Three","cardImage":"art3","date":3}]})";
}

class OwnedCardRefreshTest : public RootViewFixture {
protected:
  // Ids and counts travel as two lists matched by position: {id1, 1} and {id3, 4} become the ids
  // [id1, id3] and the counts [1, 4]. Both must be added in the same pass to stay aligned.
  void answerOwnedCards(const std::vector<std::pair<std::string, int>>& cards) {
    game::GetOwnedCardsResponse reply;
    for (const auto& [id, count] : cards) {
      reply.add_card_ids(id);
      reply.add_counts(count);
    }
    replyTo("GetOwnedCards", reply);
  }

  std::optional<QString> currentUsername() {
    return settings_.stringValue(QString(PlayersKeys::currentUsername));
  }

  QSet<QString> storedOwnedIds() { return valueOf(ownedCards_.load()); }
};

TEST_F(OwnedCardRefreshTest, OwnedCardsGoToTheUsersFileTheImageRecordAndTheCollection) {
  players_.ship(threePlayers());
  signIn();
  answerOwnedCards({{"id1", 1}, {"id3", 4}});
  const auto outcome = awaitTask(model().refreshOwnedCards());
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(currentUsername(), "player");  // named by the sign-in
  // The file name carries the username, so the user has to be known before anything is stored.
  EXPECT_TRUE(ownedCards_.fileURL().endsWith("owned_cards_player.json"));
  EXPECT_TRUE(QFile::exists(ownedCards_.fileURL()));
  // The file and the image record hold ids only; the counts 1 and 4 reach just the collection.
  const QSet<QString> ids{"id1", "id3"};
  EXPECT_EQ(storedOwnedIds(), ids);
  ASSERT_EQ(recordedImageIds_.size(), 1u);
  EXPECT_EQ(recordedImageIds_[0], ids);
  ASSERT_EQ(replacedOwnedCards_.size(), 1u);
  EXPECT_EQ(replacedOwnedCards_[0], (std::vector<CardCount>{{"id1", 1}, {"id3", 4}}));
  EXPECT_EQ(replacedLookupSizes_[0], 3u);  // the cards are resolved through the whole list
  EXPECT_EQ(collectionSteps_, (std::vector<std::string>{"record", "replace", "rebuild"}));
}

// The error reaches the caller, and no file appears, so a failed call cannot be mistaken later for
// a user without cards.
TEST_F(OwnedCardRefreshTest, FailedOwnedCardCallIsThrownAndWritesNothing) {
  players_.ship(threePlayers());
  signIn();
  failWith("GetOwnedCards", grpc::StatusCode::UNAVAILABLE, "down");
  const auto outcome = awaitTask(model().refreshOwnedCards());
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(currentUsername(), "player");
  EXPECT_FALSE(QFile::exists(ownedCards_.fileURL()));
  EXPECT_TRUE(collectionSteps_.empty());
}

// Without a player list there is nothing to resolve the cards through, so "replace" is left out,
// while the file, the image record and the rebuild go ahead.
TEST_F(OwnedCardRefreshTest, PlayerListThatCannotLoadSkipsOnlyTheCollectionCards) {
  signIn();  // no shipped list, no cache file and the download fails: no list at all
  answerOwnedCards({{"id2", 1}});
  EXPECT_TRUE(awaitTask(model().refreshOwnedCards()).succeeded());
  EXPECT_EQ(storedOwnedIds(), QSet<QString>{"id2"});
  EXPECT_EQ(collectionSteps_, (std::vector<std::string>{"record", "rebuild"}));
}

// Each hook fails, yet all three steps are noted: one failure neither stops the next step nor
// reaches the caller.
TEST_F(OwnedCardRefreshTest, FailingCollectionCachesDoNotFailTheRefresh) {
  players_.ship(threePlayers());
  signIn();
  answerOwnedCards({{"id1", 1}});
  failCollectionHooks_ = true;
  EXPECT_TRUE(awaitTask(model().refreshOwnedCards()).succeeded());
  EXPECT_EQ(collectionSteps_, (std::vector<std::string>{"record", "replace", "rebuild"}));
}

// The main menu's collection-changed callback.

class CollectionAfterChangeTest : public RootViewFixture {
protected:
  // Starts from a known progress of 10 out of 200, which is 5 percent; the tests measure later
  // changes against it.
  void signInRestored() {
    storeToken("tok-1");
    answerCheck(true);
    answerVerification(true);
    progress(10, 200);
    launch();
    ASSERT_TRUE(model().isLoggedIn());
    ASSERT_TRUE(eventually([&] { return model().collectionPercent() == 5.0; }));
  }

  void progress(int owned, int total) {
    game::GetCollectionProgressResponse reply;
    reply.set_owned_count(owned);
    reply.set_total_count(total);
    replyTo("GetCollectionProgress", reply);
  }
};

TEST_F(CollectionAfterChangeTest, ProgressComesFirstThenTheGroupsAreClearedRebuiltAndApplied) {
  signInRestored();
  // An empty reply keeps the call open on the server until releaseHeld answers it. That gives the
  // test a moment in which the progress is still outstanding and no group step may have run.
  tls_.server.onUnary(gameMethod("GetCollectionProgress"),
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  TaskWatcher<void> refresh(model().refreshCollectionAfterChange());
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  settle();
  EXPECT_TRUE(collectionSteps_.empty());
  game::GetCollectionProgressResponse reply;
  // 100 out of 200 gives the 50 percent expected below.
  reply.set_owned_count(100);
  reply.set_total_count(200);
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(reply.SerializeAsString()));
  ASSERT_TRUE(refresh.wait().succeeded());
  EXPECT_DOUBLE_EQ(model().collectionPercent(), 50.0);
  EXPECT_EQ(collectionSteps_, (std::vector<std::string>{"clear", "rebuild", "apply"}));
}

TEST_F(CollectionAfterChangeTest, FailedProgressOrRebuildStillAppliesTheGroups) {
  signInRestored();
  failWith("GetCollectionProgress", grpc::StatusCode::UNAVAILABLE, "down");
  failCollectionHooks_ = true;
  ASSERT_TRUE(awaitTask(model().refreshCollectionAfterChange()).succeeded());
  // The last known percentage stays when the new progress cannot be read.
  EXPECT_DOUBLE_EQ(model().collectionPercent(), 5.0);
  EXPECT_EQ(collectionSteps_, (std::vector<std::string>{"clear", "rebuild", "apply"}));
}

}  // namespace
}  // namespace ostrel::testing
