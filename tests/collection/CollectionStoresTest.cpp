#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "collection/CollectionCacheFiles.h"
#include "collection/CollectionDetailImageCache.h"
#include "collection/CollectionImagePrefetcher.h"
#include "net/SignedInAccount.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::valueOf;

class CollectionImagePrefetcherTest : public ::testing::Test {
protected:
  CollectionImagePrefetcherTest() { SignedInAccount::signIn(settings_, QStringLiteral("ana")); }

  void record(const QSet<QString>& ids) { valueOf(prefetcher_.record(ids)); }
  std::optional<QByteArray> file() const {
    QFile in(prefetcher_.fileURL());
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll();
  }

  QTemporaryDir dir_;
  ScopedPathsRoot paths_{dir_.path()};
  Settings settings_{dir_.filePath("settings.ini")};
  CollectionImagePrefetcher prefetcher_{settings_};
};

TEST_F(CollectionImagePrefetcherTest, WritesOnlyASetThatBringsANewId) {
  record({});
  EXPECT_EQ(file(), std::nullopt);  // an empty set never writes
  record({"b", "a", "c"});
  EXPECT_EQ(file(), R"(["a","b","c"])");
  record({"a", "b", "c"});
  record({"c"});  // a subset leaves the file as it was
  EXPECT_EQ(file(), R"(["a","b","c"])");
  // One new id: the file holds exactly that set, older ids dropped.
  record({"c", "d"});
  EXPECT_EQ(file(), R"(["c","d"])");
}

TEST_F(CollectionImagePrefetcherTest, AnUnreadableFileCountsAsEmptyAndEachAccountHasItsOwn) {
  QFile out(prefetcher_.fileURL());
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(R"(["a",)");
  out.close();
  record({"a"});
  EXPECT_EQ(file(), R"(["a"])");

  SignedInAccount::signIn(settings_, QStringLiteral("a.n.a"));
  EXPECT_TRUE(prefetcher_.fileURL().contains("/collection_image_ids_a_n_a_"));
  record({"x"});
  // Once one file, now two: the plain replacement of characters made the names one.
  SignedInAccount::signIn(settings_, QStringLiteral("a_n_a"));
  EXPECT_TRUE(prefetcher_.fileURL().endsWith("/collection_image_ids_a_n_a.json"));
  record({"y"});
  EXPECT_EQ(file(), R"(["y"])");
  SignedInAccount::signIn(settings_, QStringLiteral("a.n.a"));
  EXPECT_EQ(file(), R"(["x"])");
}

TEST(CollectionDetailImageCache, HoldsThreeGroupsAndNeverDropsTheOneJustStored) {
  CollectionDetailImageCache cache;
  cache.store("gold", {{"1", "g"}});
  cache.store("silver", {{"2", "s"}});
  cache.store("bronze", {{"3", "b"}});
  // Storing a held group replaces its set and removes nothing.
  cache.store("gold", {{"1", "G"}});
  EXPECT_EQ(cache.groupNames(), QStringList({"silver", "bronze", "gold"}));
  EXPECT_EQ(cache.images("gold"), (QHash<QString, QByteArray>{{"1", "G"}}));
  // A fourth group leaves three, the one just stored among them.
  cache.store("icon", {});
  EXPECT_EQ(cache.groupNames(), QStringList({"bronze", "gold", "icon"}));
  EXPECT_EQ(cache.images("silver"), std::nullopt);
  EXPECT_EQ(cache.images("icon"), (QHash<QString, QByteArray>{}));
}

}  // namespace
}  // namespace ostrel
