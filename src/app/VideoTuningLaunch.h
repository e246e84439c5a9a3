#pragma once

#include <QQmlApplicationEngine>
#include <memory>

namespace ostrel {

class PlayerHolder;
class TimewarpVideoDebugViewModel;

// The developer launch of the app (`--video-tuning`): one window with the video overlay tuning
// screen over the bundle's timewarp walkout clip, instead of the app.
class VideoTuningLaunch {
public:
  VideoTuningLaunch();
  ~VideoTuningLaunch();

  // True when the arguments ask for this launch.
  static bool isRequested(const QStringList& arguments);

  // Loads the window. False, with a console line, when the clip or the window is missing.
  bool launch();

private:
  std::unique_ptr<PlayerHolder> player_;
  std::unique_ptr<TimewarpVideoDebugViewModel> model_;
  QQmlApplicationEngine engine_;
};

}  // namespace ostrel
