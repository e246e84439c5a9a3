#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "CollectionTestFixture.h"
#include "collection/CollectionCacheFiles.h"
#include "collection/CollectionGroupsCache.h"
#include "collection/CollectionKeys.h"
#include "net/SignedInAccount.h"
#include "players/PlayersKeys.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

std::vector<QString> namesOf(const CollectionGroupsCachePayload& payload) {
  std::vector<QString> names;
  for (const CollectionGroupEntry& group : payload.groups) names.push_back(group.name);
  return names;
}

TEST(BuildCollectionGroupsPayload, TalliesGroupsAndSortsThemByNewestSizeAndName) {
  auto record = [](std::string id, std::optional<std::string> color,
                   std::optional<std::int64_t> date,
                   std::optional<std::string> image = std::nullopt) {
    PlayerRecord player;
    player.id = std::move(id);
    player.color = std::move(color);
    player.date = date;
    player.cardImage = std::move(image);
    return player;
  };
  const PlayerList players({
      record("1", "gold", 100),
      record("2", "Gold", 50),
      record("3", std::nullopt, std::nullopt),
      record("4", "TOTW Silver", 300),
      record("5", "team of the week", 200),
      record("6", "silver", 100),
      record("7", "Bronze", 100),
      record("8", "bronze", -5),
      record("7", "bronze", 20),  // a repeated card counts once, as its page lists it
      record("", "bronze", 100),  // a card without an id is on no page
      record("9", "icon", std::nullopt, "idart9"),  // owned under its image-name key
      record("10", "icon", std::nullopt),
      record("id10", "icon", std::nullopt),  // the card "10" again
      record("11", "Zeta", 100),
      record("12", "alpha", 100),
  });
  const CollectionGroupsCachePayload payload = buildCollectionGroupsPayload(
      players, {"id1", "art9", "10", " ", "nobody", "4"}, 7, 1735732800.5);
  EXPECT_DOUBLE_EQ(payload.timestamp, 1735732800.5);
  EXPECT_EQ(payload.playersCount, 15);
  EXPECT_EQ(payload.collectionCount, 8);
  EXPECT_EQ(payload.configVersion, 7);
  const std::vector<CollectionGroupEntry> expected = {
      {"totw_gold", 1, 2, 300},
      // Same newest: the larger group first, then by name without regard to case.
      {"bronze", 0, 2, 100},
      {"gold", 1, 2, 100},
      {"alpha", 0, 1, 100},
      {"silver", 0, 1, 100},
      {"zeta", 0, 1, 100},
      {"icon", 2, 2, 0},  // "10" and "id10" are one card on the page
      {"unknown", 0, 1, 0},
  };
  EXPECT_EQ(payload.groups, expected);

  // An empty list gives no groups; nothing owned gives owned 0.
  const auto empty = buildCollectionGroupsPayload(PlayerList(), {"1"}, std::nullopt, 0);
  EXPECT_TRUE(empty.groups.empty());
  EXPECT_EQ(empty.collectionCount, 0);
  const auto none = buildCollectionGroupsPayload(players, {}, std::nullopt, 0);
  EXPECT_TRUE(std::all_of(none.groups.begin(), none.groups.end(),
                          [](const auto& group) { return group.owned == 0; }));
}

class CollectionGroupsCacheTest : public CollectionFixture {
protected:
  CollectionGroupsCache& cache() { return *cache_; }
  CollectionGroupsRebuild rebuild(bool force) { return valueOf(cache().rebuild(force)); }
  std::optional<CollectionGroupsCachePayload> cached() {
    return valueOf(cache().readCachedPayload());
  }
  QString groupsFile() const { return file(CollectionKeys::groupsFilePrefix); }
  std::int64_t ownedIn(const CollectionGroupsCachePayload& payload, const QString& group) {
    for (const auto& entry : payload.groups) {
      if (entry.name == group) return entry.owned;
    }
    return -1;
  }

  std::unique_ptr<CollectionGroupsCache> cache_ =
      std::make_unique<CollectionGroupsCache>(groupsEnvironment());
};

TEST_F(CollectionGroupsCacheTest, RebuildTakesTheOwnedIdsFromTheServerOnlyWhenItShould) {
  struct Case {
    const char* name;
    bool signedIn;
    QSet<QString> localIds;
    bool force;
    bool serverFails;
    std::size_t serverCalls;
    std::int64_t ownedGold;     // the server's account owns all three cards
    bool clearedFirst = false;  // as after a listing, a sale or a trade
  };
  const Case cases[] = {
      // A launch before its session is restored: the account of the last one, no session yet.
      {"no session yet, nothing local", false, {}, false, false, 0, 0},
      {"no session yet, forced", false, {"100003"}, true, false, 0, 0},
      // The device's ids may be a last run's: a launch's first signed-in rebuild reads the
      // server's, as the group pages do.
      {"signed in, a launch's first rebuild", true, {"100003"}, false, false, 1, 1},
      {"signed in, nothing local", true, {}, false, false, 1, 1},
      {"signed in, local ids", true, {"100003"}, false, false, 0, 0},
      {"signed in, forced", true, {"100003"}, true, false, 1, 1},
      {"the server fails", true, {"100003"}, true, true, 1, 0},
      // The device's ids still name a card that a listing now holds: the groups count the
      // server's cards, as the group's page does.
      {"signed in, after a clear", true, {"100003"}, false, false, 1, 1, true},
      {"signed in, the rebuild after that", true, {"100003"}, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_.serveOn(tls_.server);
    service().signOut();
    if (c.signedIn) {
      signInToWorld();
    } else {
      SignedInAccount::signIn(settings_, QStringLiteral("ana"));
    }
    if (c.serverFails) failWith("GetOwnedCards", grpc::StatusCode::UNAVAILABLE, "down");
    valueOf(ownedCardFile_.save(c.localIds));
    QFile::remove(prefetcher_.fileURL());
    valueOf(cards_.clear());
    const std::size_t callsBefore = ownedCardCalls();
    playerLoads_.clear();
    if (c.clearedFirst) cache().clear();

    const CollectionGroupsRebuild rebuilt = rebuild(c.force);
    EXPECT_EQ(playerLoads_, std::vector<bool>{c.force});
    EXPECT_EQ(rebuilt.players, players_);
    EXPECT_EQ(ownedCardCalls() - callsBefore, c.serverCalls);
    EXPECT_EQ(ownedIn(rebuilt.payload, "gold"), c.ownedGold);
    EXPECT_EQ(ownedIn(rebuilt.payload, "silver"), c.localIds.contains("100003") || c.ownedGold);
    const bool answered = c.serverCalls == 1 && !c.serverFails;
    // The server's answer goes to the owned-card file, the image ids and the cards cache.
    const QSet<QString> all{"100001", "100002", "100003"};
    EXPECT_EQ(valueOf(ownedCardFile_.load()), answered ? all : c.localIds);
    EXPECT_EQ(QFile::exists(prefetcher_.fileURL()), answered);
    EXPECT_EQ(valueOf(cards_.cardsInGroup("gold")).size(), answered ? 1u : 0u);
    // Stored in both places, whatever the source.
    EXPECT_EQ(cached(), rebuilt.payload);
    EXPECT_EQ(decodeCollectionGroupsPayload(contents(groupsFile()).value_or("")), rebuilt.payload);
  }
}

// A card whose count is below 1 is none owned: the overview counts it no more than the group's
// page does.
TEST_F(CollectionGroupsCacheTest, AnUnevenOwnedCardsReplyPairsToTheShorterListAndCountsNoLess) {
  signInToWorld();
  game::GetOwnedCardsResponse reply;
  for (const char* id : {"100001", "id100002", "100003", "404"}) reply.add_card_ids(id);
  for (const int count : {-2, 1, 3}) reply.add_counts(count);
  replyTo("GetOwnedCards", reply);
  const CollectionGroupsRebuild rebuilt = rebuild(true);
  EXPECT_EQ(valueOf(ownedCardFile_.load()), (QSet<QString>{"id100002", "100003"}));
  EXPECT_EQ(ownedIn(rebuilt.payload, "gold"), 0);
  EXPECT_EQ(ownedIn(rebuilt.payload, "rare_gold"), 1);  // found under its normalised key
  EXPECT_EQ(valueOf(cards_.cardsInGroup("gold")),
            (std::vector<CollectionCardEntry>{{"100001", 0}}));
  EXPECT_EQ(valueOf(cards_.cardsInGroup("rare_gold")),
            (std::vector<CollectionCardEntry>{{"id100002", 1}}));
  EXPECT_EQ(valueOf(cards_.cardsInGroup("unknown")), std::vector<CollectionCardEntry>{});
}

TEST_F(CollectionGroupsCacheTest, ARebuildNeverNamesTheAccount) {
  // A launch with nobody signed in: the last sign-in's e-mail is still in the form.
  SignedInAccount::signOut(settings_);
  settings_.setValue(QStringLiteral("auth_username"), QStringLiteral("ben.k"));
  const QString nobodys = groupsFile();
  rebuild(false);
  EXPECT_FALSE(SignedInAccount::name(settings_));
  EXPECT_FALSE(QFile::exists(nobodys));
  // Signed in, the account's own file is written and its name stays as the sign-in gave it.
  SignedInAccount::signIn(settings_, QStringLiteral("Ben.K"));
  rebuild(false);
  EXPECT_EQ(SignedInAccount::name(settings_), "Ben.K");
  EXPECT_TRUE(QFile::exists(groupsFile()));
}

TEST_F(CollectionGroupsCacheTest, AFailedPlayerListLeavesEverythingAsItWas) {
  const CollectionGroupsRebuild first = rebuild(false);
  cache().clear();
  playersError_ = AppError("PlayerList", 1, "no list");
  EXPECT_EQ(errorOf(cache().rebuild(true)).message(), "no list");
  EXPECT_TRUE(cache().isStale());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(groupsFile()); }, 20000));
  EXPECT_EQ(cached(), std::nullopt);
  // A rebuild after the clear makes the cache visible again.
  playersError_.reset();
  rebuild(false);
  EXPECT_FALSE(cache().isStale());
  EXPECT_TRUE(cached());
}

TEST_F(CollectionGroupsCacheTest, AClearDuringAHeldOwnedCardsCallWins) {
  signInToWorld();
  holdOwnedCards_ = true;
  TaskWatcher<CollectionGroupsRebuild> rebuilding(cache().rebuild(true));
  // Held on the virtual clock, just before GetOwnedCards goes out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock_.sleeperCount() == 1; }, 20000));
  cache().clear();
  clock_.advance(10s);
  const TaskOutcome<CollectionGroupsRebuild>& outcome = rebuilding.wait();
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(ownedIn(outcome.value->payload, "gold"), 1);  // the rebuild still returns its payload
  EXPECT_TRUE(cache().isStale());
  EXPECT_EQ(cache().memoryCopy(), std::nullopt);
  EXPECT_EQ(cached(), std::nullopt);
  EXPECT_FALSE(QFile::exists(groupsFile()));

  // A rebuild that starts after the clear is stored.
  holdOwnedCards_ = false;
  const CollectionGroupsRebuild next = rebuild(false);
  EXPECT_FALSE(cache().isStale());
  EXPECT_EQ(cached(), next.payload);
}

TEST_F(CollectionGroupsCacheTest, AnOpeningWhileTheOwnedCardsAreAskedForStaysOwned) {
  signInToWorld();
  valueOf(ownedCardFile_.save({"100003", "sold"}));
  holdOwnedCards_ = true;
  TaskWatcher<CollectionGroupsRebuild> rebuilding(cache().rebuild(true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock_.sleeperCount() == 1; }, 20000));
  // A pack opened before the server's list comes back, which does not have it yet.
  const NewCardCache store(settings_, sealingKey_);
  valueOf(store.markNewCards(QStringList{QStringLiteral("opened")}));
  clock_.advance(10s);
  ASSERT_TRUE(rebuilding.wait().succeeded());
  EXPECT_EQ(valueOf(ownedCardFile_.load()),
            (QSet<QString>{"100001", "100002", "100003", "opened"}));
}

TEST_F(CollectionGroupsCacheTest, ReadersFollowTheStaleMarkTheMemoryCopyAndTheUsersFile) {
  const CollectionGroupsRebuild rebuilt = rebuild(false);
  EXPECT_EQ(cache().memoryCopy(), rebuilt.payload);

  // A file changed on disk is not read while the memory copy is there.
  CollectionGroupsCachePayload other = rebuilt.payload;
  other.playersCount = 99;
  write(groupsFile(), encodeCollectionGroupsPayload(other));
  EXPECT_EQ(cached(), rebuilt.payload);

  // A new process reads the file, which then becomes its memory copy.
  cache_ = std::make_unique<CollectionGroupsCache>(groupsEnvironment());
  EXPECT_EQ(cache().memoryCopy(), std::nullopt);
  EXPECT_EQ(cached(), other);
  EXPECT_EQ(cache().memoryCopy(), other);

  // Another user sees their own file, never this copy.
  SignedInAccount::signIn(settings_, QStringLiteral("ben"));
  EXPECT_EQ(cache().memoryCopy(), std::nullopt);
  EXPECT_EQ(cached(), std::nullopt);
  write(groupsFile(), "{\"timestamp\":");  // truncated
  EXPECT_EQ(cached(), std::nullopt);
  SignedInAccount::signIn(settings_, QStringLiteral("ana"));
  EXPECT_EQ(cached(), other);

  // While stale, nothing is read, whatever files exist.
  cache().clear();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(groupsFile()); }, 20000));
  write(groupsFile(), encodeCollectionGroupsPayload(other));
  EXPECT_EQ(cached(), std::nullopt);
}

TEST_F(CollectionGroupsCacheTest, AListWithoutConfigVersionIsStoredWithoutTheKey) {
  configVersion_.reset();
  rebuild(false);
  const QByteArray stored = contents(groupsFile()).value_or("");
  EXPECT_FALSE(stored.contains("configVersion"));
  const auto decoded = decodeCollectionGroupsPayload(stored);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->configVersion, std::nullopt);
  EXPECT_EQ(namesOf(*decoded), (std::vector<QString>{"gold", "rare_gold", "silver"}));
}

}  // namespace
}  // namespace ostrel::testing
