/*
 * Checks how rarity art is named, addressed, downloaded, decoded and kept, first with pure
 * functions and then with a store behind a scripted download. A group name is folded to a key, the
 * key becomes an https address, and the picture that comes back is held in memory under the key.
 * The fixture's download logs each path and sleeps on a virtual clock, so run() has to move that
 * clock for a task to end. The last test swaps the script for a real HTTPS session against a local
 * server.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <deque>

#include "cards/ReviewPlaceholderAssets.h"
#include "collection/RarityImageStore.h"
#include "net/NetTestSupport.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/HttpsSession.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "testing/standalone/CardArtCdn.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Encodes a 3 x 2 picture of one colour in memory. PNG is lossless, so a test can tell which
// picture it got from a single pixel.
QByteArray png(Qt::GlobalColor color) {
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The key is trimmed and lowercased, and inner spaces and both kinds of slash become underscores.
// A blank name gives an empty key, for which no address exists.
TEST(CollectionRarityImageKey, FoldsSpacesAndSlashesWithoutGroupRules) {
  const std::pair<const char*, const char*> cases[] = {
      {" Winter Wildcard ", "winter_wildcard"}, {"a/b\\c", "a_b_c"}, {"", ""}, {"   ", ""},
      {"TOTW Silver", "totw_silver"},  // no team-of-the-week folding
      {"Team of the Week", "team_of_the_week"}, {"gold", "gold"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(collectionRarityImageKey(name), key) << name;
}

TEST(CollectionRarityImageUrl, IsHttpsWithASafeSegmentOnly) {
  struct Case {
    const char* base;
    const char* key;
    std::optional<QString> url;
  };
  // Characters outside the safe set are dropped, not escaped: "../../etc/x" loses its dots and
  // slashes and becomes "etcx", so a key cannot leave the rarityimages folder. A port and path in
  // the base are kept, and a base that is not https gives no address.
  const Case cases[] = {
      {"https://cdn.test", "gold", "https://cdn.test/rarityimages/gold.png"},
      {"https://cdn.test:8443/art", "world_tour",
       "https://cdn.test:8443/art/rarityimages/world_tour.png"},
      {"https://cdn.test", "../../etc/x", "https://cdn.test/rarityimages/etcx.png"},
      {"https://cdn.test", "a?b#c%2F", "https://cdn.test/rarityimages/abc2F.png"},
      {"https://cdn.test", "", std::nullopt},
      {"https://cdn.test", "\xC3\xA9", std::nullopt},  // nothing safe is left
      {"http://cdn.test", "gold", std::nullopt},
      {"file:///tmp", "gold", std::nullopt},
      {"", "gold", std::nullopt},
      {"not a url", "gold", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<QUrl> url = collectionRarityImageUrl(c.base, QString::fromUtf8(c.key));
    EXPECT_EQ(url ? std::optional<QString>(url->toString()) : std::nullopt, c.url)
        << c.base << " " << c.key;
  }
}

// Answers downloads from a script keyed by path (404 for the rest), one at a time on the virtual
// clock, and records the paths asked for and how many were in flight at once.
class RarityImageStoreTest : public ::testing::Test {
protected:
  // Members are built before this body runs, so bundle_ is constructed before its directory
  // exists. mkpath() creates the parent folders too.
  RarityImageStoreTest() { QDir().mkpath(dir_.filePath("bundle/appImages")); }

  RarityImageStore::Environment environment() {
    RarityImageStore::Environment env;
    env.placeholders = &placeholders_;
    env.cdnBaseUrl = [] { return QStringLiteral("https://cdn.test"); };
    // A coroutine lambda keeps its captures in the closure, not in its own frame, so the store
    // must hold this function until its downloads end. The url is taken by value and lives in the
    // frame.
    env.download = [this](QUrl url) -> QCoro::Task<HttpResponse> {
      requested_.append(url.path());
      // The counter is raised before the sleep and lowered after it, so overlapping downloads
      // would lift the peak above 1.
      maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
      co_await clock_.sleep(1s);
      --inFlight_;
      const auto found = replies_.constFind(url.path());
      if (found == replies_.constEnd()) co_return HttpResponse{404, "not found"};
      // A negative status in the script stands for no connection: the download throws instead of
      // answering.
      if (found->statusCode < 0) throw AppError("URL", -1004, "cannot connect");
      co_return *found;
    };
    return env;
  }
  // Runs a task while the clock moves on, as the real network would take its time.
  template <typename T>
  T run(QCoro::Task<T> task) {
    TaskWatcher<T> watcher(std::move(task));
    while (!watcher.settle()) clock_.advanceToNextWake();
    // The value is read without asking for an error, so a task run here must not throw; the store
    // has to turn a failed download into an empty result.
    if constexpr (!std::is_void_v<T>) return *watcher.outcome().value;
  }
  // Flips the mode in the settings object that placeholders_ shares, so it applies to a store that
  // already exists.
  void placeholderMode(bool on) { settings_.setValue("review_placeholder_mode", on); }

  // Declared first and so destroyed last: the settings file and the bundle both live inside this
  // directory.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{dir_.filePath("bundle")};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  VirtualClock clock_;
  // The teapot entry is a valid picture with status 418, so only its status can rule it out. Names
  // left out, such as "missing" and "silver", get a 404.
  QHash<QString, HttpResponse> replies_{
      {"/rarityimages/gold.png", {200, png(Qt::yellow)}},
      {"/rarityimages/winter_wildcard.png", {200, png(Qt::cyan)}},
      {"/rarityimages/world_tour.png", {200, png(Qt::green)}},
      {"/rarityimages/empty.png", {200, ""}},
      {"/rarityimages/garbage.png", {200, "not a picture"}},
      {"/rarityimages/teapot.png", {418, png(Qt::red)}},
      {"/rarityimages/offline.png", {-1, ""}},
  };
  QStringList requested_;
  int inFlight_ = 0;
  int maxInFlight_ = 0;
  // Declared last because environment() hands out pointers to the members above; it is also
  // destroyed before them.
  RarityImageStore store_{environment()};
};

TEST_F(RarityImageStoreTest, LoadsOnceAndKeepsTheDecodedArtByKey) {
  EXPECT_EQ(store_.cachedRarityImage("Gold"), std::nullopt);
  const std::optional<QImage> gold = run(store_.loadRarityImageIfNeeded(" Gold "));
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->pixelColor(0, 0), QColor(Qt::yellow));
  EXPECT_EQ(store_.cachedRarityImage("gold"), gold);
  // Another spelling of the same key is answered from memory, as the single request below
  // confirms.
  EXPECT_EQ(run(store_.loadRarityImageIfNeeded("GOLD")), gold);
  EXPECT_EQ(requested_, QStringList({"/rarityimages/gold.png"}));
  // Asks only what is already held; it does not start a download.
  EXPECT_EQ(store_.worldTourRarityImage(), std::nullopt);

  store_.reset();
  EXPECT_EQ(store_.cachedRarityImage("gold"), std::nullopt);
}

TEST_F(RarityImageStoreTest, BadArtIsNoPictureAndIsAskedForAgain) {
  // In turn: a 404, a 200 with no bytes, bytes that do not decode, a good picture with a bad
  // status, and a thrown connection error.
  for (const char* name : {"missing", "empty", "garbage", "teapot", "offline"}) {
    SCOPED_TRACE(name);
    requested_.clear();
    EXPECT_EQ(run(store_.loadRarityImageIfNeeded(name)), std::nullopt);
    EXPECT_EQ(store_.cachedRarityImage(name), std::nullopt);
    EXPECT_EQ(run(store_.loadRarityImageIfNeeded(name)), std::nullopt);
    // Two loads make two requests, because a failure is not remembered.
    EXPECT_EQ(requested_.size(), 2);
  }
  // A name with nothing safe in it asks nothing.
  requested_.clear();
  EXPECT_EQ(run(store_.loadRarityImageIfNeeded("\xC3\xA9")), std::nullopt);
  EXPECT_TRUE(requested_.isEmpty());
}

TEST_F(RarityImageStoreTest, APrefetchAsksForMissingKeysOneAtATimeAndSkipsFailures) {
  // Puts gold in memory first, so the prefetch below has one key to skip.
  run(store_.loadRarityImageIfNeeded("gold"));
  requested_.clear();
  // Three groups, the second failing: the first and third are stored.
  run(store_.prefetchRarityImages({"Winter Wildcard", "empty", "world tour", "gold"}));
  EXPECT_EQ(requested_, QStringList({"/rarityimages/winter_wildcard.png", "/rarityimages/empty.png",
                                     "/rarityimages/world_tour.png"}));
  EXPECT_EQ(maxInFlight_, 1);
  EXPECT_TRUE(store_.cachedRarityImage("winter wildcard"));
  EXPECT_EQ(store_.cachedRarityImage("empty"), std::nullopt);
  EXPECT_TRUE(store_.worldTourRarityImage());

  // The same missing name twice downloads twice.
  requested_.clear();
  // Both names fold to the key silver, and the 404 leaves nothing in memory that could answer the
  // second.
  run(store_.prefetchRarityImages({"silver", "Silver"}));
  EXPECT_EQ(requested_, QStringList({"/rarityimages/silver.png", "/rarityimages/silver.png"}));
}

TEST_F(RarityImageStoreTest, ReviewModeShowsPlaceholdersAndDownloadsNothing) {
  const QString fileName = ReviewPlaceholderAssets::rarityImageName("gold");
  QFile art(dir_.filePath("bundle/appImages/" + fileName + ".png"));
  ASSERT_TRUE(art.open(QIODevice::WriteOnly));
  art.write(png(Qt::gray));
  art.close();
  // Loads the yellow download before the mode is switched on, so the grey placeholder has
  // something to take precedence over.
  run(store_.loadRarityImageIfNeeded("gold"));
  requested_.clear();
  placeholderMode(true);
  const std::optional<QImage> shown = store_.cachedRarityImage("Gold");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->pixelColor(0, 0), QColor(Qt::gray));
  EXPECT_EQ(run(store_.loadRarityImageIfNeeded("gold")), shown);
  run(store_.prefetchRarityImages({"silver", "world_tour"}));
  EXPECT_TRUE(requested_.isEmpty());
  placeholderMode(false);
  // The yellow picture is still there: the placeholder was shown in its place without overwriting
  // it.
  EXPECT_EQ(store_.cachedRarityImage("gold")->pixelColor(0, 0), QColor(Qt::yellow));
  EXPECT_EQ(store_.cachedRarityImage("silver"), std::nullopt);
}

TEST(RarityImageStoreOverTheCdn, DownloadsEveryGroupsArtFromTheLocalCdn) {
  TlsFixture tls;
  // The certificate covers both the host name and the loopback address. The third player has no
  // colour, and art for that group is served as "unknown".
  const CardArtCdn cdn(tls.ca.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")}),
                       R"({"players":[{"id":"1","color":"TOTW Gold"},{"id":"2","color":"Rare Gold"},
                                      {"id":"3"}]})");
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  AppBundle bundle(dir.filePath("bundle"));
  ReviewPlaceholderAssets placeholders(bundle, settings);
  // Trusts the test's own certificate authority, without which the handshake with the local server
  // would fail.
  HttpsSession session(HttpsSession::Options{tls.caPath});
  RarityImageStore::Environment environment;
  environment.placeholders = &placeholders;
  environment.cdnBaseUrl = [&cdn] { return cdn.baseUrl(); };
  environment.download = [&session](QUrl url) { return session.get(std::move(url)); };
  RarityImageStore store(std::move(environment));
  // "nope" has no art, yet the prefetch as a whole succeeds: one failing key is skipped.
  ASSERT_TRUE(awaitTask(store.prefetchRarityImages({"totw_gold", "rare_gold", "unknown", "nope"}))
                  .succeeded());
  EXPECT_TRUE(store.cachedRarityImage("totw_gold"));
  EXPECT_TRUE(store.cachedRarityImage("rare_gold"));
  EXPECT_TRUE(store.cachedRarityImage("unknown"));
  EXPECT_EQ(store.cachedRarityImage("nope"), std::nullopt);
  // No player in the list has this colour, so the server offers the world tour art independently
  // of the players.
  EXPECT_TRUE(valueOf(store.loadRarityImageIfNeeded("world_tour")));
}

}  // namespace
}  // namespace ostrel::testing
