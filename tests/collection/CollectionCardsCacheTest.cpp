/*
 * Checks the per-user cache of owned card counts, both through its methods and through the bytes
 * of its file. Cards come in as id and count pairs, are put into colour groups with a player
 * lookup, and are read back by group or as totals per id. The fixture signs in one user over a
 * temporary directory and keeps the cache behind a pointer, so that a test can swap in a new one
 * with no memory copy. One test runs the owned-card file beside the cache and requires both to
 * name the same cards after a refresh that overlaps an opening.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "collection/CollectionCardsCache.h"
#include "net/GRPCLoginService.h"
#include "net/SignedInAccount.h"
#include "platform/Clock.h"
#include "platform/NumberRanges.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/CacheSealingKey.h"
#include "players/NewCardCache.h"
#include "players/PlayerLookup.h"
#include "support/AwaitTask.h"

namespace ostrel {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the entry's own
// namespace. A failed comparison then prints entries such as {100001, 4}.
void PrintTo(const CollectionCardEntry& entry, std::ostream* out) {
  *out << "{" << entry.id.toStdString() << ", " << entry.count << "}";
}

namespace {

using testing::valueOf;

// Fills in only the id and colour of each record. A nullopt colour gives a card that the lookup
// knows but that has no colour, which differs from an id it has never seen.
PlayerLookup lookupOf(std::vector<std::pair<std::string, std::optional<std::string>>> cards) {
  std::vector<PlayerRecord> records;
  for (auto& [id, color] : cards) {
    PlayerRecord record;
    record.id = id;
    record.color = color;
    records.push_back(std::move(record));
  }
  return buildPlayerLookup(PlayerList(std::move(records)));
}

// Used where a test checks the totals per id without fixing their order. Ids compare by character
// code, so digits come before "ID" and "ID" before "id".
std::vector<CollectionCardEntry> sorted(std::vector<CollectionCardEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.id < b.id; });
  return entries;
}

class CollectionCardsCacheTest : public ::testing::Test {
protected:
  // The members, cache_ included, are initialised before this body runs, so the cache is made
  // while nobody is signed in yet.
  CollectionCardsCacheTest() { SignedInAccount::signIn(settings_, QStringLiteral("ana")); }

  // A second call stands for a later process: the new cache shares the settings, clock and files
  // but starts without a memory copy.
  std::unique_ptr<CollectionCardsCache> makeCache() {
    return std::make_unique<CollectionCardsCache>(
        CollectionCardsCache::Environment{&settings_, &clock_});
  }
  CollectionCardsCache& cache() { return *cache_; }
  std::vector<CollectionCardEntry> group(const QString& name) {
    return valueOf(cache().cardsInGroup(name));
  }
  // A file that is missing or can't be opened reads as empty bytes, just like an empty file; tests
  // that care about the difference use QFile::exists.
  QByteArray file() {
    QFile in(cache().fileURL());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }
  // Truncating drops the old content, and `out` is flushed and closed on return, so the cache can
  // read the bytes straight away.
  void writeFile(const QByteArray& bytes) {
    QFile out(cache().fileURL());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
  }

  QTemporaryDir dir_;
  // Declared after the directory it points to and before the members that may resolve paths;
  // destruction then runs in the reverse order.
  ScopedPathsRoot paths_{dir_.path()};
  Settings settings_{dir_.filePath("settings.ini")};
  VirtualClock clock_;
  InMemorySecretStore secrets_;
  CacheSealingKey sealingKey_{secrets_, QStringLiteral("test.caches")};
  std::unique_ptr<CollectionCardsCache> cache_ = makeCache();
  // "TOTW Gold" and "Team of the Week" are two spellings that must land in the one group
  // totw_gold. The last card has a record but no colour.
  const PlayerLookup lookup_ = lookupOf({{"100001", "gold"},
                                         {"100002", "TOTW Gold"},
                                         {"100003", "Team of the Week"},
                                         {"100004", std::nullopt}});
};

TEST_F(CollectionCardsCacheTest, ReplaceGroupsTheServersCardsByColourAndKeepsTheirIds) {
  valueOf(cache().replaceOwnedCards({{"id100001", 2},
                                     {"100002", 1},
                                     {"100003", 1},
                                     {"100004", 1},
                                     {"999", 5},
                                     {"999", 1},
                                     {"100001", -3}},
                                    lookup_));
  // The "id" prefix is ignored for finding the colour but kept in the entry, so "id100001" and
  // "100001" stay two entries. The count of -3 is stored as 0.
  EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"id100001", 2}, {"100001", 0}}));
  // Two team-of-the-week colours share one group; unknown cards and colourless ones go to
  // "unknown", repeats appended, not merged.
  EXPECT_EQ(group("totw_gold"), (std::vector<CollectionCardEntry>{{"100002", 1}, {"100003", 1}}));
  EXPECT_EQ(group("unknown"),
            (std::vector<CollectionCardEntry>{{"100004", 1}, {"999", 5}, {"999", 1}}));
  // Group names are matched exactly on reading, unlike the colours, which are folded when cards
  // are grouped.
  EXPECT_EQ(group("Gold"), std::vector<CollectionCardEntry>{});
  const auto stored = decodeCollectionCardsPayload(file());
  ASSERT_TRUE(stored);
  // The file keeps seconds with a fraction, while the clock gives whole milliseconds.
  EXPECT_DOUBLE_EQ(stored->timestamp, clock_.now().toMSecsSinceEpoch() / 1000.0);
  EXPECT_EQ(stored->groups.size(), 3u);

  // An empty lookup knows no colour.
  valueOf(cache().replaceOwnedCards({{"100001", 1}}, PlayerLookup()));
  // A replace rebuilds all groups from the new list, so card 100001 moves to "unknown" and the old
  // gold group is gone.
  EXPECT_EQ(group("unknown"), (std::vector<CollectionCardEntry>{{"100001", 1}}));
  EXPECT_EQ(group("gold"), std::vector<CollectionCardEntry>{});
}

TEST_F(CollectionCardsCacheTest, OpenedCardsAddToTheirExactEntryOrAppendOne) {
  valueOf(cache().replaceOwnedCards({{"100001", 1}, {"id100002", 1}}, lookup_));
  // Each repeat is one more copy: "100001" starts at 1 and appears three times, which makes 4.
  valueOf(cache().addOpenedCards(
      {"100001", "100001", "100001", "100002", "ID100001", "555", "100004"}, lookup_));
  // "ID100001" keeps its upper-case prefix, so the lookup does not know it.
  EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"100001", 4}}));
  // The exact text decides the entry: "100002" is not "id100002".
  EXPECT_EQ(group("totw_gold"), (std::vector<CollectionCardEntry>{{"id100002", 1}, {"100002", 1}}));
  EXPECT_EQ(group("unknown"),
            (std::vector<CollectionCardEntry>{{"ID100001", 1}, {"555", 1}, {"100004", 1}}));
  EXPECT_EQ(sorted(valueOf(cache().ownedCardEntries())),
            (std::vector<CollectionCardEntry>{{"100001", 4},
                                              {"100002", 1},
                                              {"100004", 1},
                                              {"555", 1},
                                              {"ID100001", 1},
                                              {"id100002", 1}}));
}

TEST_F(CollectionCardsCacheTest, OpenedCardsHoldAStoredCountAtTheTop) {
  valueOf(cache().replaceOwnedCards({{"100001", INT64_MAX - 1}}, lookup_));
  // INT64_MAX - 1 has room for one more copy and three are added, so a plain sum would overflow.
  // The count has to stop at kHighestCount.
  valueOf(cache().addOpenedCards({"100001", "100001", "100001"}, lookup_));
  EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"100001", kHighestCount}}));
}

TEST_F(CollectionCardsCacheTest, OpenedCardsOnAFreshInstallLeaveNoFile) {
  // With no file to add to, the opening is dropped and no file is made, since one holding just
  // this card would read as the whole collection.
  valueOf(cache().addOpenedCards({"100001"}, lookup_));
  EXPECT_FALSE(QFile::exists(cache().fileURL()));
  EXPECT_EQ(valueOf(cache().ownedCardEntries()), std::vector<CollectionCardEntry>{});
  // They arrive with the next replace.
  valueOf(cache().replaceOwnedCards({{"100001", 1}}, lookup_));
  // The list's count of 1 stands; the earlier opening is not added on top to make 2.
  EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"100001", 1}}));
}

// The sign-in's refresh reads the server's list, then replaces the cache; an opening confirmed
// while it ran has already added its copies, which a list read before it lacks. Like the
// owned-card file, the cache keeps them; a list that has them counts them once.
TEST_F(CollectionCardsCacheTest, ARefreshThatEndsAfterAnOpeningKeepsTheOpenedCopies) {
  struct Case {
    const char* what;
    std::vector<CardCount> owned;  // the cache before
    QStringList opened;            // while the refresh ran
    std::vector<CardCount> reply;  // the refresh's list
    std::vector<CollectionCardEntry> expected;
  };
  // In the first three cases 100001 stands at 1 + 2 = 3 when the reply arrives. A reply of 1, or
  // of 1 + 1, falls short and 3 stays; a reply of 3 is taken as it is, not raised to 5. Without an
  // opening the reply wins even when it is lower, so 4 becomes 1.
  const Case cases[] = {
      {"a list read before the opening",
       {{"100001", 1}},
       {"100001", "100001", "100002"},
       {{"100001", 1}},
       {{"100001", 3}, {"100002", 1}}},
      {"a list read after it",
       {{"100001", 1}},
       {"100001", "100001", "100002"},
       {{"100001", 3}, {"100002", 1}},
       {{"100001", 3}, {"100002", 1}}},
      {"a list that has some of them, repeated",
       {{"100001", 1}},
       {"100001", "100001"},
       {{"100001", 1}, {"100001", 1}},
       {{"100001", 3}}},
      {"no opening", {{"100001", 4}}, {}, {{"100001", 1}}, {{"100001", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one user and one cache, so copies left from the previous case would
    // otherwise count in this one.
    valueOf(cache().clear());
    NewCardCache ownedFile(settings_, sealingKey_);
    QSet<QString> ownedIds;
    for (const CardCount& card : c.owned) ownedIds.insert(card.cardId);
    valueOf(ownedFile.save(ownedIds));
    valueOf(cache().replaceOwnedCards(c.owned, lookup_));

    // This snapshot has to be taken before the opening is marked. In the first case 100002 is in
    // neither the snapshot nor the reply, yet it must survive the save.
    const QSet<QString> beforeFetch = valueOf(ownedFile.load());
    valueOf(ownedFile.markNewCards(c.opened));
    valueOf(cache().addOpenedCards(c.opened, lookup_));
    QSet<QString> fetched;
    for (const CardCount& card : c.reply) fetched.insert(card.cardId);
    const QSet<QString> saved = valueOf(ownedFile.saveFetchedCards(fetched, beforeFetch));
    valueOf(cache().replaceOwnedCards(c.reply, lookup_));

    const std::vector<CollectionCardEntry> entries = sorted(valueOf(cache().ownedCardEntries()));
    EXPECT_EQ(entries, c.expected);
    QSet<QString> counted;
    for (const CollectionCardEntry& entry : entries) {
      // The cache can hold entries with a count of 0, while the owned-card file is a plain set of
      // ids, so only positive counts are compared.
      if (entry.count > 0) counted.insert(entry.id);
    }
    EXPECT_EQ(counted, saved);
  }
  // The next refresh owes nothing to the last opening.
  valueOf(cache().replaceOwnedCards({{"100001", 1}}, lookup_));
  EXPECT_EQ(valueOf(cache().ownedCardEntries()), (std::vector<CollectionCardEntry>{{"100001", 1}}));
}

TEST_F(CollectionCardsCacheTest, StoreGroupReplacesInPlaceOrAppendsAndCreatesTheFile) {
  // Unlike addOpenedCards, storing a group creates the file when there is none.
  valueOf(cache().storeGroup("silver", {{"7", 1}}));
  EXPECT_TRUE(QFile::exists(cache().fileURL()));
  valueOf(cache().storeGroup("gold", {{"1", 2}}));
  // An empty list empties the group without removing it, so "silver" keeps its place ahead of
  // "gold".
  valueOf(cache().storeGroup("silver", {}));
  const auto stored = decodeCollectionCardsPayload(file());
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->groups.size(), 2u);
  EXPECT_EQ(stored->groups[0], (CollectionCardsGroup{"silver", {}}));
  EXPECT_EQ(stored->groups[1], (CollectionCardsGroup{"gold", {{"1", 2}}}));
  // The same id in two groups sums into one entry.
  valueOf(cache().storeGroup("silver", {{"1", 3}}));
  // Gold holds 2 and silver 3 of the same id, hence 5.
  EXPECT_EQ(valueOf(cache().ownedCardEntries()), (std::vector<CollectionCardEntry>{{"1", 5}}));
}

TEST_F(CollectionCardsCacheTest, AClearForgetsEveryGroupUntilTheNextWrite) {
  valueOf(cache().storeGroup("gold", {{"1", 2}}));
  valueOf(cache().clear());
  EXPECT_FALSE(QFile::exists(cache().fileURL()));
  EXPECT_EQ(group("gold"), std::vector<CollectionCardEntry>{});
  valueOf(cache().clear());  // no file: nothing to fail
  valueOf(cache().storeGroup("silver", {{"2", 1}}));
  // The write after a clear must start from nothing; starting from an older memory copy would
  // bring gold back.
  EXPECT_EQ(group("gold"), std::vector<CollectionCardEntry>{});
  EXPECT_EQ(group("silver"), (std::vector<CollectionCardEntry>{{"2", 1}}));
}

TEST_F(CollectionCardsCacheTest, AnUnreadableFileIsNoPayloadAndStaysUntilTheNextWrite) {
  // An empty file, JSON cut off in the middle, and valid JSON of another shape must all be treated
  // alike.
  const QByteArray files[] = {
      "", R"({"timestamp":1,"groups":[{"name":"gold","cards":[{"id":"1","count":)",
      R"(["100001","100002"])",  // another cache's file
  };
  for (const QByteArray& bytes : files) {
    // A new cache has no memory copy, so the bytes written next are what it reads, not the gold
    // group stored in the previous round.
    cache_ = makeCache();
    writeFile(bytes);
    EXPECT_EQ(valueOf(cache().ownedCardEntries()), std::vector<CollectionCardEntry>{});
    valueOf(cache().addOpenedCards({"100001"}, lookup_));
    // Adding opened cards needs a payload to add to, so the bytes stay as they were. Only
    // storeGroup, which can start from nothing, overwrites them.
    EXPECT_EQ(file(), bytes);
    valueOf(cache().storeGroup("gold", {{"1", 1}}));
    EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"1", 1}}));
    EXPECT_TRUE(decodeCollectionCardsPayload(file()));
  }
}

TEST_F(CollectionCardsCacheTest, TheNextUserNeverSeesTheMemoryCopyOfTheLast) {
  valueOf(cache().replaceOwnedCards({{"100001", 3}}, lookup_));
  EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"100001", 3}}));

  // The same cache object stays in use across the sign-in, so it must notice the change of user by
  // itself. The file it names changes too.
  SignedInAccount::signIn(settings_, QStringLiteral("ben"));
  EXPECT_EQ(group("gold"), std::vector<CollectionCardEntry>{});
  EXPECT_EQ(valueOf(cache().ownedCardEntries()), std::vector<CollectionCardEntry>{});
  valueOf(cache().addOpenedCards({"100001"}, lookup_));  // ben has no cache yet
  EXPECT_FALSE(QFile::exists(cache().fileURL()));

  // Back to ana: her file again, untouched by ben.
  SignedInAccount::signIn(settings_, QStringLiteral("ana"));
  EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"100001", 3}}));
  // A later process reads her file.
  cache_ = makeCache();
  // The new cache has no memory copy, so this 3 can come only from the file.
  EXPECT_EQ(group("gold"), (std::vector<CollectionCardEntry>{{"100001", 3}}));
}

}  // namespace
}  // namespace ostrel
