/*
 * Checks that ScopedPathsRoot moves the Paths directories below a chosen root for as long as it
 * lives, and that a directory which cannot be created is replaced by the temporary one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/Paths.h"

namespace ostrel {
namespace {

TEST(Paths, RedirectedRootHoldsEveryDirectory) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ScopedPathsRoot redirect(root.path());
  EXPECT_EQ(Paths::cachesDirectory(), root.path() + "/Caches");
  EXPECT_EQ(Paths::documentsDirectory(), root.path() + "/Documents");
  EXPECT_EQ(Paths::appDataDirectory(), root.path() + "/AppData");
  // Nothing in the test made this directory, so asking for the path has to create it.
  EXPECT_TRUE(QFileInfo(Paths::cachesDirectory()).isDir());
}

TEST(Paths, UncreatableDirectoryFallsBackToTemporary) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // A file where the root should be: nothing can be created below it.
  const QString blocked = root.path() + "/file";
  QFile file(blocked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ScopedPathsRoot redirect(blocked);
  EXPECT_EQ(Paths::cachesDirectory(), QDir::tempPath());
}

TEST(Paths, RedirectionEndsWithItsScope) {
  const QString before = Paths::cachesDirectory();
  {
    QTemporaryDir root;
    // Declared after root and so destroyed before it: the redirection ends before the temporary
    // directory is deleted.
    ScopedPathsRoot redirect(root.path());
    EXPECT_NE(Paths::cachesDirectory(), before);
  }
  EXPECT_EQ(Paths::cachesDirectory(), before);
}

}  // namespace
}  // namespace ostrel
