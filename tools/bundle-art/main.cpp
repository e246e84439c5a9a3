// Draws the pictures of the app bundle into a folder:
//   bundle-art --output DIR [--stamp FILE]
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <string_view>

#include "BundleArt.h"

int main(int argc, char* argv[]) {
  QString output;
  QString stamp;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--output" && i + 1 < argc) {
      output = QString::fromLocal8Bit(argv[++i]);
    } else if (argument == "--stamp" && i + 1 < argc) {
      stamp = QString::fromLocal8Bit(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bundle-art --output DIR [--stamp FILE]\n");
      return 2;
    }
  }
  if (output.isEmpty()) {
    std::fprintf(stderr, "bundle-art: --output is required\n");
    return 2;
  }
  for (const ostrel::art::BundlePicture& picture : ostrel::art::bundlePictures()) {
    const QString path = output + QLatin1Char('/') + picture.path;
    QDir().mkpath(QFileInfo(path).path());
    // Written beside the target and renamed, so an interrupted build leaves no half picture.
    QSaveFile file(path);
    const char* format = path.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG";
    if (!file.open(QIODevice::WriteOnly) || !picture.draw().save(&file, format) || !file.commit()) {
      std::fprintf(stderr, "bundle-art: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  if (!stamp.isEmpty()) {
    QSaveFile file(stamp);
    if (!file.open(QIODevice::WriteOnly) || !file.commit()) {
      std::fprintf(stderr, "bundle-art: cannot write %s\n", qPrintable(stamp));
      return 1;
    }
  }
  return 0;
}
