/*
 * Checks how PersistenceController opens its store and what it does when that fails. A disk store
 * that cannot be loaded is replaced by one at /dev/null, and each failed load leaves one line on
 * the console. The tests work in a temporary directory with the console captured, and some pass
 * their own load function to force errors and record which stores were tried.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/PersistenceController.h"
#include "platform/Console.h"

namespace ostrel {
namespace {

class PersistenceControllerTest : public ::testing::Test {
protected:
  // The file is named after the container, "ostrel", and must match the path the controller
  // builds, or the broken files below would never be opened.
  QString storePath() const { return dir_.path() + "/ostrel.sqlite"; }
  void writeStoreFile(const QByteArray& bytes) {
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QTemporaryDir dir_;
  // Exists before a test body creates its controller, so lines printed while the store loads are
  // caught as well.
  ConsoleCapture console_;
};

TEST_F(PersistenceControllerTest, NewStoreLoadsQuietlyOnDisk) {
  PersistenceController controller(false, dir_.path());
  auto& container = controller.container();
  EXPECT_EQ(container.name(), "ostrel");
  EXPECT_TRUE(container.hasLoadedStore());
  ASSERT_EQ(container.persistentStoreDescriptions().size(), 1u);
  EXPECT_EQ(container.persistentStoreDescriptions()[0].url, storePath());
  EXPECT_TRUE(QFile::exists(storePath()));
  EXPECT_TRUE(container.viewContext()->automaticallyMergesChangesFromParent());
  EXPECT_TRUE(console_.lines().isEmpty());
}

TEST_F(PersistenceControllerTest, ExistingStoreLoadsAgain) {
  { PersistenceController first(false, dir_.path()); }
  // The first controller is gone by now, as its block has ended, so this one opens a file that is
  // already there and not in use.
  PersistenceController second(false, dir_.path());
  EXPECT_TRUE(second.container().hasLoadedStore());
  EXPECT_TRUE(console_.lines().isEmpty());
}

struct BrokenStoreCase {
  const char* name;
  QByteArray contents;
};

class BrokenStoreTest : public PersistenceControllerTest,
                        public ::testing::WithParamInterface<BrokenStoreCase> {};

// The fallback counts as a loaded store, and its description takes the place of the disk one
// instead of joining it.
TEST_P(BrokenStoreTest, FallsBackToMemoryWithOneLine) {
  writeStoreFile(GetParam().contents);
  PersistenceController controller(false, dir_.path());
  const QStringList lines = console_.lines();
  ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
  EXPECT_TRUE(lines[0].startsWith("PersistenceController load error: ")) << qPrintable(lines[0]);
  ASSERT_EQ(controller.container().persistentStoreDescriptions().size(), 1u);
  EXPECT_EQ(controller.container().persistentStoreDescriptions()[0].url, "/dev/null");
  EXPECT_TRUE(controller.container().hasLoadedStore());
}

// Returns the bytes and not a path, because the temporary directory is deleted on return. The
// database is closed before the file is read, so that the read sees a finished file.
QByteArray incompatibleStore() {
  // A real SQLite file whose Item table lacks the timestamp attribute.
  QTemporaryDir dir;
  const QByteArray path = (dir.path() + "/other.sqlite").toUtf8();
  sqlite3* database = nullptr;
  sqlite3_open(path.constData(), &database);
  sqlite3_exec(database, "CREATE TABLE Item (name TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(database);
  QFile file(QString::fromUtf8(path));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// The three files fail at different depths: one is no database at all, one has only the right
// opening bytes, and one is valid but has the wrong table. The explicit length 16 keeps the zero
// byte at the end of the signature, which a plain string constructor would drop; with 84 more
// bytes the file is 100 long, the size of an SQLite header.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStoreTest,
    ::testing::Values(BrokenStoreCase{"garbage", QByteArray(4096, '\x5a')},
                      BrokenStoreCase{"truncated_header",
                                      QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\xff')},
                      BrokenStoreCase{"incompatible_model", incompatibleStore()}),
    [](const auto& info) { return std::string(info.param.name); });

// The parent directory does not exist, and SQLite creates files but not directories, so the load
// on disk fails.
TEST_F(PersistenceControllerTest, UnreadableDirectoryFallsBackToMemory) {
  PersistenceController controller(false, dir_.path() + "/missing/deeper");
  ASSERT_EQ(console_.lines().size(), 1);
  EXPECT_TRUE(controller.container().hasLoadedStore());
}

TEST_F(PersistenceControllerTest, BothLoadsFailingGiveTwoLinesAndNoStore) {
  QStringList opened;
  // Stands in for the real opening: it notes the address and reports an error without touching the
  // database handle.
  auto failing = [&](const StoreDescription& description, sqlite3**) {
    opened.append(description.url);
    return std::optional<StoreLoadError>(StoreLoadError{"broken", {{"reason", "test"}}});
  };
  PersistenceController controller(false, dir_.path(), failing);
  EXPECT_EQ(opened, (QStringList{storePath(), "/dev/null"}));
  const QStringList lines = console_.lines();
  ASSERT_EQ(lines.size(), 2);
  // The error's details follow its message as {key = value}, and the second line differs only by
  // the word "fallback".
  EXPECT_EQ(lines[0], "PersistenceController load error: broken, {reason = test}");
  EXPECT_EQ(lines[1], "PersistenceController fallback load error: broken, {reason = test}");
  EXPECT_FALSE(controller.container().hasLoadedStore());
}

// An in-memory controller starts at /dev/null, the place a fallback would go to, so a failure
// there ends with one attempt and one line.
TEST_F(PersistenceControllerTest, InMemoryControllerDoesNotFallBack) {
  QStringList opened;
  auto failing = [&](const StoreDescription& description, sqlite3**) {
    opened.append(description.url);
    return std::optional<StoreLoadError>(StoreLoadError{"broken", {}});
  };
  PersistenceController controller(true, dir_.path(), failing);
  EXPECT_EQ(opened, QStringList{"/dev/null"});
  EXPECT_EQ(console_.lines().size(), 1);
}

TEST(PersistenceControllerShared, IsOneInstance) {
  // Compares addresses, since two separate instances could look equal in every other way.
  EXPECT_EQ(&PersistenceController::shared(), &PersistenceController::shared());
  EXPECT_EQ(&PersistenceController::shared().container(),
            &PersistenceController::shared().container());
}

}  // namespace
}  // namespace ostrel
