/*
 * Checks how AppBundle turns a name, an extension and a folder into the path of a file under its
 * root, and that no such combination leads out of it. Both tests build a small tree in a temporary
 * folder with touch and then ask for paths.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/AppBundle.h"

namespace ostrel {
namespace {

// Creates the parent folders and an empty file. The path needs a slash, as the folder is what
// stands before the last one. A failed assert leaves only this helper, not the test that called
// it.
void touch(const QString& path) {
  QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(AppBundleTest, FindsFilesByNameExtensionAndFolder) {
  QTemporaryDir dir;
  const QString root = dir.path() + QStringLiteral("/bundle");
  touch(root + QStringLiteral("/appImages/coinimage.png"));
  touch(root + QStringLiteral("/Resources/clubs/c_1.png"));
  touch(root + QStringLiteral("/server.cert.pem"));
  touch(root + QStringLiteral("/README"));
  QDir().mkpath(root + QStringLiteral("/folder.png"));
  const AppBundle bundle(root);

  EXPECT_EQ(
      bundle.path(QStringLiteral("coinimage"), QStringLiteral("png"), QStringLiteral("appImages")),
      root + QStringLiteral("/appImages/coinimage.png"));
  EXPECT_EQ(
      bundle.path(QStringLiteral("c_1"), QStringLiteral("png"), QStringLiteral("Resources/clubs")),
      root + QStringLiteral("/Resources/clubs/c_1.png"));
  EXPECT_EQ(bundle.path(QStringLiteral("server.cert"), QStringLiteral("pem")),
            root + QStringLiteral("/server.cert.pem"));
  EXPECT_EQ(bundle.path(QStringLiteral("README"), QString()), root + QStringLiteral("/README"));
  // The file exists in appImages, but a lookup without a folder does not search the subfolders.
  EXPECT_FALSE(bundle.path(QStringLiteral("coinimage"), QStringLiteral("png")));
  EXPECT_FALSE(bundle.path(QStringLiteral("folder"), QStringLiteral("png"))) << "not a file";
}

TEST(AppBundleTest, NoLookupLeavesTheBundle) {
  QTemporaryDir dir;
  const QString root = dir.path() + QStringLiteral("/bundle");
  touch(root + QStringLiteral("/inside.png"));
  // This file really exists, so a lookup that got out would find it and fail the test.
  touch(dir.path() + QStringLiteral("/outside.png"));
  const AppBundle bundle(root);
  struct Case {
    QString name;
    QString extension;
    QString folder;
  };
  const std::vector<Case> cases = {
      {"../outside", "png", ""},
      {"outside", "png", ".."},
      {"outside", "png", "a/../.."},
      {"..", "", ""},
      {"inside.png/../../outside", "png", ""},
      {"outside", "png", "..\\.."},
      {"inside", "png/../../outside.png", ""},
      {dir.path() + "/outside", "png", ""},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(bundle.path(c.name, c.extension, c.folder)) << c.name.toStdString();
  }
  // A lone slash means the bundle's root, not the file system's.
  EXPECT_TRUE(bundle.path(QStringLiteral("inside"), QStringLiteral("png"), QStringLiteral("/")));
}

}  // namespace
}  // namespace ostrel
