/*
 * Runs fetchPackDefinitions with canned payloads and a virtual clock, and checks which packs come
 * back and in which order. The helper serving() wraps a payload as the fetch callback, and
 * awaitTask turns the finished task into a value or an error to inspect. The cases cover ended
 * offers, the length limit together with a caller's filter, and errors.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "packs/PackCatalogueFetch.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"
#include "ui/ShownListLimit.h"

namespace ostrel {
namespace {

using testing::awaitTask;

QStringList idsOf(const std::vector<PackDefinition>& packs) {
  QStringList ids;
  for (const PackDefinition& pack : packs) ids.append(pack.id);
  return ids;
}

// The payload is captured by value, so the callback keeps its own bytes after the caller's
// argument is gone.
PackCatalogueFetch serving(QByteArray payload) {
  return [payload]() -> QCoro::Task<QByteArray> { co_return payload; };
}

TEST(PackCatalogueFetchTest, PacksWhoseOfferEndedAreDroppedInDocumentOrder) {
  VirtualClock clock;
  // The virtual clock stands still unless advanced, so the fetch sees exactly this time. That
  // allows a one-millisecond edge: an offer expiring now is over, one expiring at now + 1 is still
  // open. A missing, zero or negative expiry means no end.
  const qint64 now = clock.now().toMSecsSinceEpoch();
  const QByteArray payload = QStringLiteral(R"({"packs": [
      {"id": "ends-now", "expires_at": %1},
      {"id": "open", "expires_at": %2},
      {"id": "no-end"},
      {"id": "zero", "expires_at": 0},
      {"id": "negative", "expires_at": -5},
      {"id": "ended", "expires_at": %3}
    ]})")
                                 .arg(now)
                                 .arg(now + 1)
                                 .arg(now - 60000)
                                 .toUtf8();
  const auto outcome = awaitTask(fetchPackDefinitions(serving(payload), &clock));
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_EQ(idsOf(*outcome.value), (QStringList{"open", "no-end", "zero", "negative"}));
}

// A catalogue of server length keeps the first packs up to the shown-list limit among those
// still on offer and kept by the caller's filter, in document order.
TEST(PackCatalogueFetchTest, LongCataloguesKeepTheirFirstPacksThatPassTheFilter) {
  VirtualClock clock;
  const qint64 ended = clock.now().toMSecsSinceEpoch() - 1;
  QStringList packs;
  // Every fifth pack has ended, which leaves 2.4 times the limit, and the even filter leaves 1.2
  // times the limit. Both cases thus have more packs than fit, so the cut is really tested.
  for (int i = 0; i < 3 * kShownListLimit; ++i) {
    packs << (i % 5 == 0 ? QStringLiteral(R"({"id": "p%1", "expires_at": %2})").arg(i).arg(ended)
                         : QStringLiteral(R"({"id": "p%1"})").arg(i));
  }
  const QByteArray payload = (R"({"packs": [)" + packs.join(',') + "]}").toUtf8();
  const std::function<bool(const PackDefinition&)> even = [](const PackDefinition& pack) {
    return pack.id.mid(1).toInt() % 2 == 0;
  };
  struct Case {
    const char* what;
    std::function<bool(const PackDefinition&)> keep;
  };
  // An empty function stands for no filter, as the check of c.keep below also treats it.
  for (const Case& c : {Case{"every pack", {}}, Case{"even packs", even}}) {
    const auto outcome = awaitTask(fetchPackDefinitions(serving(payload), &clock, c.keep));
    ASSERT_TRUE(outcome.succeeded()) << c.what;
    QStringList expected;
    for (int i = 0; expected.size() < kShownListLimit; ++i) {
      // Ended packs and filtered ones use up none of the limit: the even case begins p2, p4, p6,
      // p8, p12.
      if (i % 5 != 0 && (!c.keep || i % 2 == 0)) expected << QStringLiteral("p%1").arg(i);
    }
    EXPECT_EQ(idsOf(*outcome.value), expected) << c.what;
  }
}

TEST(PackCatalogueFetchTest, CallAndDecodingErrorsReachTheCallerUnchanged) {
  VirtualClock clock;
  // Valid JSON, but an array where the catalogue object belongs, so decoding fails with the
  // catalogue's own error domain.
  const auto undecodable = awaitTask(fetchPackDefinitions(serving("[]"), &clock));
  ASSERT_TRUE(undecodable.error);
  EXPECT_EQ(undecodable.error->domain(), kPackCatalogueErrorDomain);

  const AppError refused(QStringLiteral("GRPCLoginService"), 14,
                         QStringLiteral("FAILURE unavailable: down"));
  PackCatalogueFetch failing = [refused]() -> QCoro::Task<QByteArray> {
    throw refused;
    // Never reached, but the co_return makes the lambda a coroutine, so the throw is delivered
    // through the task and not from the call itself.
    co_return QByteArray();
  };
  const auto failed = awaitTask(fetchPackDefinitions(std::move(failing), &clock));
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(*failed.error, refused);

  // An empty catalogue is a success with no packs, not an error.
  const auto empty = awaitTask(fetchPackDefinitions(serving(R"({"packs": []})"), &clock));
  ASSERT_TRUE(empty.succeeded());
  EXPECT_TRUE(empty.value->empty());
}

}  // namespace
}  // namespace ostrel
