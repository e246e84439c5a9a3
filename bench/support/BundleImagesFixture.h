#pragma once

// Header-only: the programs that include it link the cards library and define
// OSTREL_BUNDLE_RESOURCES_DIR.

#include <QString>
#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"

namespace ostrel::bench {

// The built bundle's images for screens drawn in a benchmark, with settings of their own.
struct BundleImagesFixture {
  QTemporaryDir dir;
  Settings settings{dir.filePath(QStringLiteral("settings.ini"))};
  AppBundle bundle{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders{bundle, settings};
  BundleImageCache images{bundle, settings, placeholders};
};

// One for the whole program, installed as the cache that bundle icons are drawn from.
inline BundleImagesFixture& bundleImagesFixture() {
  static BundleImagesFixture shared;
  BundleIcons::cache() = &shared.images;
  return shared;
}

}  // namespace ostrel::bench
