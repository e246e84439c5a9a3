/*
 * Exercises the two levels of the image cache, memory and a folder of files, through its awaited
 * tasks. Each test gets its own temporary directory, inside which the cache makes its folder. A
 * second ImageCache on the same folder plays the next launch: its memory starts empty, so what it
 * returns has to come from disk. Deleting files behind a live cache proves the opposite, that the
 * answer came from memory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "CardTestSupport.h"
#include "cards/ImageCache.h"

namespace ostrel {
namespace {

using testing::awaitTask;

class ImageCacheTest : public ::testing::Test {
protected:
  QTemporaryDir dir_;
  // Built from dir_, so it must stay declared after it.
  QString directory_ = dir_.path() + QStringLiteral("/card-images");

  // A failed task and a miss both come back as nullopt, so callers cannot tell the two apart.
  static std::optional<QByteArray> read(ImageCache& cache, const QString& key) {
    return awaitTask(cache.data(key)).value.value_or(std::nullopt);
  }
  // The fatal assertion ends only this helper; the calling test goes on.
  static void store(ImageCache& cache, const QByteArray& bytes, const QString& key) {
    ASSERT_TRUE(awaitTask(cache.store(bytes, key)).succeeded());
  }
};

TEST_F(ImageCacheTest, Sha256HexIsSixtyFourLowerCaseDigits) {
  EXPECT_EQ(sha256Hex(QString()),
            QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  EXPECT_EQ(sha256Hex(QStringLiteral("abc")),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
  // A slash, dots, a blank, a non-ASCII letter and a newline go in, and none of them may show up
  // in the digest that names the file.
  for (const QString& text : {QStringLiteral("cardImage:Zé 1/.."), QStringLiteral("\n")}) {
    EXPECT_TRUE(hex.match(sha256Hex(text)).hasMatch());
  }
}

TEST_F(ImageCacheTest, StoredBytesComeBackFromMemoryAndFromTheKeysFile) {
  ImageCache cache(directory_);
  EXPECT_TRUE(QDir(directory_).exists());
  EXPECT_FALSE(read(cache, QStringLiteral("cardImage:1")));
  store(cache, "picture one", QStringLiteral("cardImage:1"));
  EXPECT_EQ(read(cache, QStringLiteral("cardImage:1")), QByteArray("picture one"));

  const QString file = cache.fileURL(QStringLiteral("cardImage:1"));
  EXPECT_EQ(file, directory_ + QLatin1Char('/') + sha256Hex(QStringLiteral("cardImage:1")));
  EXPECT_NE(file, cache.fileURL(QStringLiteral("cardImage:2")));

  // The next launch finds the file, and keeps it in memory once read.
  ImageCache nextLaunch(directory_);
  EXPECT_EQ(nextLaunch.fileURL(QStringLiteral("cardImage:1")), file);
  EXPECT_EQ(read(nextLaunch, QStringLiteral("cardImage:1")), QByteArray("picture one"));
  ASSERT_TRUE(QFile::remove(file));
  EXPECT_EQ(read(nextLaunch, QStringLiteral("cardImage:1")), QByteArray("picture one"));
}

TEST_F(ImageCacheTest, EmptyBytesAreAnEntry) {
  ImageCache cache(directory_);
  store(cache, QByteArray(), QStringLiteral("packImage:"));
  ImageCache nextLaunch(directory_);
  // An entry of no bytes must differ from a miss, which would be nullopt.
  EXPECT_EQ(read(nextLaunch, QStringLiteral("packImage:")), QByteArray());
}

TEST_F(ImageCacheTest, MemoryHoldsAtMostTwoHundredEntries) {
  ImageCache cache(directory_);
  // Runs one past the limit: k:0 to k:200 are 201 entries, so one has to leave memory.
  for (int i = 0; i <= ImageCache::kMemoryCountLimit; ++i) {
    store(cache, QByteArray::number(i), QStringLiteral("k:%1").arg(i));
  }
  // With the folder gone, disk cannot stand in for an evicted entry.
  ASSERT_TRUE(QDir(directory_).removeRecursively());
  EXPECT_FALSE(read(cache, QStringLiteral("k:0"))) << "the oldest entry left memory";
  EXPECT_EQ(read(cache, QStringLiteral("k:200")), QByteArray("200"));
}

TEST_F(ImageCacheTest, RemoveAllEmptiesMemoryAndFolder) {
  ImageCache cache(directory_);
  store(cache, "a", QStringLiteral("cardImage:1"));
  store(cache, "b", QStringLiteral("playerFace:v2:1"));
  testing::writeFile(directory_ + QStringLiteral("/stray/file"), "x");
  const QString outside = dir_.path() + QStringLiteral("/outside.txt");
  testing::writeFile(outside, "keep");
  // The link points at the parent of the cache folder, so a removal that followed it would take
  // outside.txt along.
  ASSERT_TRUE(QFile::link(dir_.path(), directory_ + QStringLiteral("/link")));

  ASSERT_TRUE(awaitTask(cache.removeAll()).succeeded());
  EXPECT_TRUE(QDir(directory_).exists());
  // Without Hidden and System, dot files and broken links would go unlisted and the folder would
  // look empty.
  EXPECT_TRUE(QDir(directory_)
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                  .isEmpty());
  EXPECT_FALSE(read(cache, QStringLiteral("cardImage:1")));
  EXPECT_FALSE(read(cache, QStringLiteral("playerFace:v2:1")));
  EXPECT_TRUE(QFile::exists(outside)) << "a link is removed, not followed";
}

TEST_F(ImageCacheTest, AFolderThatCannotBeMadeLeavesTheMemoryLevel) {
  const QString blocker = dir_.path() + QStringLiteral("/blocker");
  testing::writeFile(blocker, "a file where the folder should be");
  ImageCache cache(blocker + QStringLiteral("/card-images"));
  store(cache, "bytes", QStringLiteral("cardImage:1"));
  EXPECT_EQ(read(cache, QStringLiteral("cardImage:1")), QByteArray("bytes"));
  ImageCache nextLaunch(blocker + QStringLiteral("/card-images"));
  EXPECT_FALSE(read(nextLaunch, QStringLiteral("cardImage:1")));
}

}  // namespace
}  // namespace ostrel
