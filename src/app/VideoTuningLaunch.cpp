/*
 * Opens the tuning window on its own: `launch` finds the clip, builds the player, then the model
 * on top of it, and hands the model to QML. Each stage refers to the one before, so teardown runs
 * the other way.
 */
#include "app/VideoTuningLaunch.h"

#include <QUrl>
#include <cstdio>

#include "packs/opener/NinetyPlusVideo.h"
#include "packs/reveal/PlayerHolder.h"
#include "packs/reveal/TimewarpVideoDebugViewModel.h"
#include "packs/reveal/TimewarpVideoTuningKeys.h"

namespace ostrel {

VideoTuningLaunch::VideoTuningLaunch() = default;

VideoTuningLaunch::~VideoTuningLaunch() {
  // The window goes before the model and the player it shows.
  const QList<QObject*> roots = engine_.rootObjects();
  for (QObject* root : roots) delete root;
}

bool VideoTuningLaunch::isRequested(const QStringList& arguments) {
  // Skips the first argument, the program's own name.
  return arguments.mid(1).contains(kVideoTuningFlag);
}

bool VideoTuningLaunch::launch() {
  const std::optional<QString> clip = ninetyPlusVideoFilePath(NinetyPlusVideo::timewarp);
  if (!clip) {
    std::fprintf(stderr, "ostrel: the bundle has no timewarp walkout clip\n");
    return false;
  }
  player_ = std::make_unique<PlayerHolder>(QUrl::fromLocalFile(*clip));
  model_ = std::make_unique<TimewarpVideoDebugViewModel>(
      *player_, TimewarpVideoDebugViewModel::Environment::standard());
  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  // Must precede `load`, which applies these properties while it creates the root object.
  engine_.setInitialProperties(
      {{QStringLiteral("tuningModel"), QVariant::fromValue<QObject*>(model_.get())}});
  engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/App/VideoTuningWindow.qml")));
  // `load` returns nothing; a window that failed to load shows only as an empty root list.
  return !engine_.rootObjects().isEmpty();
}

}  // namespace ostrel
