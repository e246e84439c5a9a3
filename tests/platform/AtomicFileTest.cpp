/*
 * Checks that a file write either replaces the whole target or leaves it as it was. Each test
 * writes into its own temporary folder, then reads the target back and, in several tests, lists
 * the folder to catch stray files. Content is given either as bytes or as a callback that fills a
 * device and reports success. The last test runs writers and a reader on separate threads to show
 * that writers take turns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/AppError.h"
#include "platform/AtomicFile.h"

namespace ostrel {
namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  // The marker keeps a missing file apart from an empty one, which reads as an empty array.
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// GoogleTest builds a new fixture for each test, so no test sees another's files, and the folder
// is removed with the fixture.
class AtomicFileTest : public ::testing::Test {
protected:
  QString path(const QString& name = "cache.bin") const { return dir_.filePath(name); }
  // Only the target itself: no temporary file is left behind.
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files); }
  QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFilesCreatingTheFolder) {
  // Neither "a" nor "b" exists yet, so the first write has to create both.
  const QString nested = dir_.filePath("a/b/file.json");
  AtomicFile::write(nested, "first");
  EXPECT_EQ(contents(nested), "first");
  AtomicFile::write(nested, "second, longer");
  EXPECT_EQ(contents(nested), "second, longer");
  // Going from longer contents to none shows that nothing of the old file remains behind the new
  // end.
  AtomicFile::write(nested, "");
  EXPECT_EQ(contents(nested), "");
}

TEST_F(AtomicFileTest, AnInterruptedWriteLeavesTheOldFile) {
  AtomicFile::write(path(), "old contents");
  struct Case {
    const char* name;
    bool throws;
  };
  // A callback can fail in two ways. Its own exception passes through unchanged, while returning
  // false is turned into an AppError of the file domain.
  for (const Case& c : {Case{"writer fails midway", true}, Case{"writer gives up", false}}) {
    SCOPED_TRACE(c.name);
    bool sawOldFileMidway = false;
    try {
      AtomicFile::write(path(), [&](QIODevice& out) {
        out.write("new cont");
        // Halfway through, the target still holds the old file.
        sawOldFileMidway = contents(path()) == "old contents";
        if (c.throws) throw std::runtime_error("disk on fire");
        return false;
      });
      ADD_FAILURE() << "the write did not fail";
    } catch (const AppError& error) {
      EXPECT_FALSE(c.throws);
      EXPECT_EQ(error.domain(), kFileErrorDomain);
    } catch (const std::runtime_error&) {
      EXPECT_TRUE(c.throws);
    }
    EXPECT_TRUE(sawOldFileMidway);
    EXPECT_EQ(contents(path()), "old contents");
    // Also shows that the half-written data was removed, since a leftover temporary file would be
    // listed here.
    EXPECT_EQ(files(), QStringList{"cache.bin"});
  }
}

TEST_F(AtomicFileTest, AFailedFirstWriteLeavesNoFile) {
  EXPECT_THROW(AtomicFile::write(path(), [](QIODevice&) { return false; }), AppError);
  EXPECT_TRUE(files().isEmpty());
}

TEST_F(AtomicFileTest, AnUnwritableTargetThrows) {
  AtomicFile::write(path("blocker"), "a file where a folder should be");
  // The parent of the target is a plain file, so the folder can't be made. The blocker must come
  // through unharmed.
  EXPECT_THROW(AtomicFile::write(dir_.filePath("blocker/inner.bin"), "x"), AppError);
  EXPECT_EQ(contents(path("blocker")), "a file where a folder should be");
}

TEST_F(AtomicFileTest, WritersOfOneFileTakeTurnsAndEachWriteIsWhole) {
  // Writers of one file (named two ways) never overlap; readers only ever see one whole version.
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::atomic<bool> tornRead{false};
  std::atomic<bool> done{false};
  const QString target = path();
  // Cleans up to the same path as target, though "sub" is never created. Turn-taking therefore has
  // to go by the file meant, not by the spelling of its path.
  const QString sameTarget = dir_.path() + "/./sub/../cache.bin";
  // Written before the reader starts, so that the reader never meets a missing file.
  AtomicFile::write(target, QByteArray(4096, 'a'));

  std::thread reader([&] {
    while (!done) {
      const QByteArray seen = contents(target);
      // Every version is 4096 equal bytes, so a wrong length or a second byte value means a mixed
      // or partial file. The length is tested first, which keeps at(0) off an empty array.
      if (seen.size() != 4096 || seen.count(seen.at(0)) != seen.size()) tornRead = true;
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      for (int round = 0; round < 25; ++round) {
        AtomicFile::write(w % 2 ? target : sameTarget, [&](QIODevice& out) {
          // fetch_add returns the count before the addition, so anything but 0 means that another
          // writer is still in its callback.
          if (inside.fetch_add(1) != 0) overlapped = true;
          // Writers 0 to 3 fill with 'b' to 'e', and four blocks of 1024 make up the 4096 bytes
          // that the reader expects.
          const QByteArray block(1024, char('b' + w));
          bool ok = true;
          for (int part = 0; part < 4; ++part) ok = ok && out.write(block) == block.size();
          inside.fetch_sub(1);
          return ok;
        });
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  // Set only after the writers are joined, so the reader runs for as long as files are being
  // replaced.
  done = true;
  reader.join();
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(tornRead);
  EXPECT_EQ(files(), QStringList{"cache.bin"});
}

}  // namespace
}  // namespace ostrel
