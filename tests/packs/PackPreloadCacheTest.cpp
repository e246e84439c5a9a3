/*
 * Drives the preloaded pack cache with scripted replies on a virtual clock, so that ages,
 * deadlines and overlapping reads can be set to the millisecond. A fetch pops the next reply from
 * a queue and counts itself; with the queue empty it fails. Tests fill the queue, prefetch or
 * take, and then compare the cached cards and the number of fetches. A take can leave a refill
 * running behind it, so tests settle the cache before they look at the list or script further
 * replies. The last test covers the text form of a signed pack, which needs no cache.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <deque>
#include <functional>
#include <limits>

#include "packs/results/PackPreloadCache.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

constexpr std::int64_t kStart = 1'800'000'000'000;

// A null nonce or signature, or an empty issue time, leaves its key out of the object altogether,
// which is how the unsigned and undated entries are made.
QJsonObject entry(const QString& card, std::optional<qint64> issuedAt, const char* nonce = "n",
                  const char* signature = "s") {
  QJsonObject pack{{"cards", QJsonArray{card}}, {"ratings", QJsonArray{88}}};
  if (issuedAt) pack.insert("issuedAt", *issuedAt);
  if (nonce) pack.insert("nonce", nonce);
  if (signature) pack.insert("signature", signature);
  return pack;
}

QByteArray document(const QJsonArray& packs) {
  return QJsonDocument(QJsonObject{{"packs", packs}}).toJson(QJsonDocument::Compact);
}

// A cache over scripted replies, on a virtual clock.
class PackPreloadCacheTest : public ::testing::Test {
protected:
  // Entries are stamped with the virtual time at the moment of this call, so a reply built after
  // an advance has age zero and one built before it has aged.
  QByteArray reply(std::initializer_list<QString> cards) {
    QJsonArray packs;
    for (const QString& card : cards) packs.append(entry(card, clock_.now().toMSecsSinceEpoch()));
    return document(packs);
  }

  QStringList cachedCards(const QString& packId) const { return cachedCards(cache_, packId); }

  // Two optionals are folded into one: the outer says that the task gave a value, the inner
  // whether there was a pack to give. An empty result is therefore no failure.
  std::optional<SignedPreloadedPack> take(const QString& packId) {
    auto outcome = awaitTask(cache_.takePack(packId));
    EXPECT_TRUE(outcome.succeeded());
    return outcome.value ? *outcome.value : std::nullopt;
  }
  void prefetch(const QString& packId) {
    EXPECT_TRUE(awaitTask(cache_.prefetch(packId)).succeeded());
  }
  void settle() { EXPECT_TRUE(awaitTask(cache_.settled()).succeeded()); }

  QStringList cachedCards(const PackPreloadCache& cache, const QString& packId) const {
    QStringList cards;
    for (const PreloadedPack& pack : cache.cachedPacks(packId)) cards.append(pack.cards);
    return cards;
  }

  // With `held_`, each call stays in flight until the clock has moved on `holdFor_`.
  PackPreloadCache::Fetch fetch() {
    return [this](QString) -> QCoro::Task<QByteArray> {
      ++fetches_;
      // The reply is picked before any wait, so overlapping calls get theirs in the order in which
      // they started, not in which they end.
      std::optional<QByteArray> next;
      if (!replies_.empty()) {
        next = replies_.front();
        replies_.pop_front();
      }
      // The hold time is read when the call starts waiting. A later change of holdFor_ affects
      // only later calls.
      if (held_) co_await clock_.sleep(holdFor_);
      // A failing call fails after its hold, just as a good one answers after it.
      if (!next) throw AppError("test", 1, "down");
      co_return *next;
    };
  }

  VirtualClock clock_{QDateTime::fromMSecsSinceEpoch(kStart, Qt::UTC)};
  std::deque<QByteArray> replies_;  // the next replies; none left: the call fails
  int fetches_ = 0;
  bool held_ = false;
  std::chrono::nanoseconds holdFor_ = 1s;
  // Declared last because the fetch it is given works on the members above, which must outlive it.
  PackPreloadCache cache_{fetch(), clock_};
};

TEST_F(PackPreloadCacheTest, FirstTakeAsksNothingThenARefillServesAndIsReplacedBehindIt) {
  // A take from a pack that has no list yet gives nothing and starts no refill either.
  EXPECT_FALSE(take("gold"));
  EXPECT_EQ(fetches_, 0);
  replies_ = {reply({"a", "b", "c"}), reply({"x", "y"})};
  prefetch("gold");
  // The take hands out the first of three packs. The two left are fewer than five, so a refill
  // starts behind it and its reply replaces them.
  const std::optional<SignedPreloadedPack> taken = take("gold");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->packId, "gold");
  EXPECT_EQ(taken->pack.cards, QStringList({"a"}));
  settle();
  EXPECT_EQ(fetches_, 2);
  EXPECT_EQ(cachedCards("gold"), QStringList({"x", "y"})) << "the refill replaced b and c";
}

TEST_F(PackPreloadCacheTest, AgeLimitIsStrictAndStaleListsRefillOnce) {
  struct Case {
    const char* name;
    std::chrono::milliseconds age;
    bool usable;
  };
  // The limit is 240000 ms, four minutes, and a pack of exactly that age is already too old.
  const Case cases[] = {{"one millisecond younger", 239999ms, true},
                        {"exactly the limit", 240000ms, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies_ = {reply({"a"})};
    prefetch(c.name);
    clock_.advance(c.age);
    // Stamped after the advance, so these are new whatever the age under test. With a stale list,
    // the take waits for "fresh" to be cached but still returns nothing itself; the next take
    // hands it out.
    replies_ = {reply({"fresh"}), reply({"later"})};
    const std::optional<SignedPreloadedPack> taken = take(c.name);
    EXPECT_EQ(taken.has_value(), c.usable);
    if (!c.usable) {
      EXPECT_EQ(cachedCards(c.name), QStringList({"fresh"})) << "one refill was awaited";
      ASSERT_TRUE(take(c.name));
    }
    // Lets the refill behind the last take finish, so that it cannot pick up a reply scripted for
    // the next case.
    settle();
  }
}

TEST_F(PackPreloadCacheTest, IssueTimesAnywhereInSixtyFourBitsAreSafe) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The arguments are the issue time and the present. The age here is 2^64 - 1 ms, which no signed
  // 64-bit number holds, so a plain subtraction would overflow.
  EXPECT_FALSE(isPreloadedPackUsable(kMin, kMax));
  EXPECT_TRUE(isPreloadedPackUsable(kMax, kMin)) << "from the future";
  // Even against a present of zero the age is 2^63, one more than the largest value.
  EXPECT_FALSE(isPreloadedPackUsable(kMin, 0));
  EXPECT_TRUE(isPreloadedPackUsable(kMax - 1, kMax));
  EXPECT_FALSE(isPreloadedPackUsable(std::nullopt, 0));

  // The usable entry comes last, so one take has to get past both others to reach it.
  QJsonArray packs{entry("old", kMin), entry("none", std::nullopt), entry("future", kMax)};
  replies_ = {document(packs)};
  prefetch("p");
  const std::optional<SignedPreloadedPack> taken = take("p");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->pack.cards, QStringList({"future"})) << "the old and the undated are dropped";
}

TEST_F(PackPreloadCacheTest, RefillsKeepFiveAndReplaceOnlyShortLists) {
  // Of eight packs the first five are kept, in the order of the reply.
  replies_ = {reply({"1", "2", "3", "4", "5", "6", "7", "8"})};
  prefetch("p");
  EXPECT_EQ(cachedCards("p"), QStringList({"1", "2", "3", "4", "5"}));
  prefetch("p");
  EXPECT_EQ(fetches_, 1) << "five cached: nothing asked";

  replies_ = {reply({"a", "b", "c", "d"}), reply({"z"})};
  cache_.append("q", {});
  prefetch("q");
  EXPECT_EQ(cachedCards("q"), QStringList({"a", "b", "c", "d"}));
  prefetch("q");
  EXPECT_EQ(cachedCards("q"), QStringList({"z"})) << "four cached: replaced, not merged";

  // An empty list is still a list: hasList() tells a pack that was answered with nothing from one
  // that has no list.
  replies_ = {document({})};
  prefetch("q");
  EXPECT_TRUE(cache_.hasList("q"));
  EXPECT_TRUE(cachedCards("q").isEmpty()) << "an empty reply leaves an empty list";
}

TEST_F(PackPreloadCacheTest, BadRepliesChangeNothing) {
  replies_ = {reply({"kept"})};
  prefetch("p");
  QJsonObject noCards = entry("x", kStart);
  noCards.remove("cards");
  QJsonObject noRatings = entry("x", kStart);
  noRatings.remove("ratings");
  // A reply counts as a whole: in the first one the entry "fine" is good, but its neighbour
  // without cards spoils both. The last has an object where the array of packs belongs.
  const QByteArray bad[] = {document({entry("fine", kStart), noCards}), document({noRatings}),
                            "not json", R"({"packs":{"cards":[]}})"};
  for (const QByteArray& reply : bad) {
    replies_ = {reply};
    // The cached list has one pack, so the prefetch does ask. The helper also expects it to
    // succeed, so an unreadable reply must not surface as an error.
    prefetch("p");
    EXPECT_EQ(cachedCards("p"), QStringList({"kept"})) << reply.toStdString();
  }
  replies_.clear();
  prefetch("p");  // the call fails
  EXPECT_EQ(cachedCards("p"), QStringList({"kept"}));
}

TEST_F(PackPreloadCacheTest, UnsignedEntriesAreConsumedWithNothingReturned) {
  // Only "c" carries both nonce and signature. The take does not go on to it; it uses up what
  // stands first and returns nothing.
  replies_ = {document(
      {entry("a", kStart, nullptr), entry("b", kStart, "n", nullptr), entry("c", kStart)})};
  prefetch("p");
  replies_ = {reply({"refill"}), reply({"refill"}), reply({"refill"})};
  EXPECT_FALSE(take("p")) << "no nonce";
  settle();
  EXPECT_EQ(cachedCards("p"), QStringList({"refill"})) << "a refill was started all the same";
}

TEST_F(PackPreloadCacheTest, ARefillAskedWhileOneIsInFlightWaitsForIt) {
  using Call = std::function<QCoro::Task<void>(PackPreloadCache&)>;
  const Call prefetchP = [](PackPreloadCache& cache) { return cache.prefetch("p"); };
  const Call prefetchQ = [](PackPreloadCache& cache) { return cache.prefetch("q"); };
  // The opener's way after a take that gave nothing: the take has started a refill already.
  const Call takeP = [](PackPreloadCache& cache) -> QCoro::Task<void> {
    // Only the refill that the take starts matters here, so its pack is dropped.
    co_await cache.takePack("p");
  };
  // `reads` counts the fetches after the seed, and `cached` is the final list of pack "p", also
  // where the second call is for "q".
  struct Case {
    const char* name;
    Call first;
    Call second;
    int reads;
    QStringList cached;
  };
  const Case cases[] = {
      {"two prefetches of one pack", prefetchP, prefetchP, 1, {"first"}},
      {"the refill behind a take, then a prefetch", takeP, prefetchP, 1, {"first"}},
      {"two packs", prefetchP, prefetchQ, 2, {"first"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackPreloadCache cache(fetch(), clock_);
    // The seed is read without a hold, so it arrives before the clock moves. The count then
    // restarts, and only the two calls under test are held.
    held_ = false;
    replies_ = {reply({"seed"})};
    EXPECT_TRUE(awaitTask(cache.prefetch("p")).succeeded());
    fetches_ = 0;
    held_ = true;
    replies_ = {reply({"first"}), reply({"second"})};
    // The first call is in flight, waiting on the clock, when the second begins. For one pack the
    // second joins it and "second" stays unused; for two packs both replies are read, and "q" gets
    // "second".
    testing::TaskWatcher<void> first(c.first(cache));
    testing::TaskWatcher<void> second(c.second(cache));
    clock_.advance(1s);
    EXPECT_TRUE(first.wait().succeeded());
    EXPECT_TRUE(second.wait().succeeded());
    EXPECT_TRUE(awaitTask(cache.settled()).succeeded());
    EXPECT_EQ(fetches_, c.reads);
    EXPECT_EQ(cachedCards(cache, "p"), c.cached);
  }
}

TEST_F(PackPreloadCacheTest, ARefillJoinedToAStalledReadEndsAtItsDeadline) {
  held_ = true;
  // Far longer than the cache's own deadline, so the read is still out when the wait for it ends.
  holdFor_ = 1h;
  replies_ = {reply({"stalled"}), reply({"fresh"})};
  testing::TaskWatcher<void> stalled(cache_.prefetch("p"));
  // The deadline counts from the start of the read, not from the joining. Joined at 5 s, the
  // second refill still waits at 5.999 s and ends at 6 s, after only one second of its own.
  clock_.advance(5s);
  testing::TaskWatcher<void> joined(cache_.prefetch("p"));
  clock_.advance(999ms);
  EXPECT_FALSE(joined.settle());
  clock_.advance(1ms);  // the read went out 6 s ago
  EXPECT_TRUE(joined.wait().succeeded()) << "a refill never fails";
  EXPECT_EQ(fetches_, 1);

  // Nobody joins it any more; its reply, when it comes, is older than the next read's.
  holdFor_ = 1s;
  testing::TaskWatcher<void> fresh(cache_.prefetch("p"));
  EXPECT_EQ(fetches_, 2);
  clock_.advance(1s);
  EXPECT_TRUE(fresh.wait().succeeded());
  EXPECT_EQ(cachedCards("p"), QStringList({"fresh"}));
  // Now the stalled reply arrives as well, long after "fresh" was stored at 7 s, and must not
  // overwrite it.
  clock_.advance(1h);
  EXPECT_TRUE(stalled.wait().succeeded());
  EXPECT_EQ(cachedCards("p"), QStringList({"fresh"}));
}

TEST_F(PackPreloadCacheTest, TheNextCacheReadsAfreshWhenTheOneReadingHasGone) {
  held_ = true;
  replies_ = {reply({"late"}), reply({"fresh"})};
  auto gone = std::make_unique<PackPreloadCache>(fetch(), clock_);
  testing::TaskWatcher<void> reading(gone->prefetch("p"));
  testing::TaskWatcher<void> joined(gone->prefetch("p"));
  // The cache goes while one read is out and a second refill waits on it. Both tasks must still
  // finish without error. The fetch itself uses only the fixture, which lives on.
  gone.reset();
  PackPreloadCache next(fetch(), clock_);
  testing::TaskWatcher<void> fresh(next.prefetch("p"));
  clock_.advance(1s);
  EXPECT_TRUE(reading.wait().succeeded());
  EXPECT_TRUE(joined.wait().succeeded()) << "the read ends without its cache";
  EXPECT_TRUE(fresh.wait().succeeded());
  // The new cache did not join the old one's read but sent its own, and so got the second reply.
  EXPECT_EQ(fetches_, 2);
  EXPECT_EQ(cachedCards(next, "p"), QStringList({"fresh"}));
}

TEST_F(PackPreloadCacheTest, AppendedPackComesBackFirst) {
  replies_ = {reply({"a", "b", "c", "d", "e"})};
  prefetch("p");
  replies_ = {reply({"1", "2", "3", "4", "5"})};
  std::optional<SignedPreloadedPack> taken = take("p");
  ASSERT_TRUE(taken);
  // The take left four packs, so a refill is due. It has to land before the append, or its reply
  // would replace the list with the returned pack in it.
  settle();
  cache_.append("p", taken->pack);
  // The list already holds "1" to "5", yet the appended pack is handed out ahead of them, under
  // the same signed id as before.
  const std::optional<SignedPreloadedPack> again = take("p");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->pack.cards, taken->pack.cards);
  EXPECT_EQ(again->signedId, taken->signedId);
}

TEST(PreloadedPackTokenTest, WrittenByHandInMemberOrder) {
  const PreloadedPackPayload payload{
      "gold/pack", {"c\"1", "\xc3\xa9\\"}, {88, -1}, 1700000000123, "n\n", "s/t"};
  const std::optional<QByteArray> json = encodePreloadedPackPayload(payload);
  ASSERT_TRUE(json);
  // Compared byte for byte: keys stand in the order of the payload's members, "/" is written as
  // "\/", and "é" stays as its two UTF-8 bytes. QJsonDocument could not produce this, since it
  // sorts keys and leaves "/" bare.
  EXPECT_EQ(*json, QByteArray(R"({"packId":"gold\/pack","cards":["c\"1","é\\"],"ratings":[88,-1],)"
                              R"("issuedAt":1700000000123,"nonce":"n\n","signature":"s\/t"})"));
  const std::optional<QString> token = preloadedPackToken(payload);
  ASSERT_TRUE(token);
  EXPECT_TRUE(token->startsWith("gold/pack::prefetch::"));
  // Behind the pack id and the fixed marker comes the JSON in URL-style base64 without padding,
  // and decoding it must give back the same bytes.
  const QString encoded = token->mid(QString("gold/pack::prefetch::").size());
  EXPECT_FALSE(encoded.contains('=') || encoded.contains('+') || encoded.contains('/'));
  EXPECT_EQ(QByteArray::fromBase64(encoded.toLatin1(), QByteArray::Base64UrlEncoding), *json);

  // Lengths that base64 pads with one and with two "=".
  for (const char* nonce : {"a", "ab", "abc"}) {
    PreloadedPackPayload padded = payload;
    padded.nonce = nonce;
    const QString text = *preloadedPackToken(padded);
    EXPECT_FALSE(text.contains('=')) << nonce;
  }
  PreloadedPackPayload control = payload;
  control.signature = QString(QChar(0x01));
  // A control character without a short escape becomes a four-digit one.
  EXPECT_TRUE(encodePreloadedPackPayload(control)->endsWith(R"("signature":"\u0001"})"));
  PreloadedPackPayload lone = payload;
  lone.nonce = QString(QChar(0xD800));
  EXPECT_FALSE(preloadedPackToken(lone)) << "a lone surrogate has no UTF-8 form";
}

}  // namespace
}  // namespace ostrel
