#pragma once

#include <QObject>
#include <chrono>
#include <optional>

class QQuickWindow;

namespace ostrel {

class ContentViewModel;

// An opt-in measurement of the launch for the startup benchmark. With the environment variable
// OSTREL_STARTUP_PROBE set, the app writes one line to standard output at its first drawn frame
// ("ostrel-startup first-frame <ms> ms") and one when the root view is signed in and ready
// ("ostrel-startup signed-in <ms> ms"), then quits. The times count from the steady-clock instant
// that the variable holds in nanoseconds (the launcher's clock when it started the process), or
// from the process's start when it holds no number.
class StartupProbe : public QObject {
public:
  static inline const char* const environmentVariable = "OSTREL_STARTUP_PROBE";

  // Watches `window` and `model` when the variable is set; otherwise does nothing.
  static void installIfRequested(QQuickWindow* window, ContentViewModel& model);

  StartupProbe(std::chrono::steady_clock::time_point origin, QQuickWindow* window,
               ContentViewModel& model);

  // The origin a value of the variable names: a steady-clock time in nanoseconds, else none.
  static std::optional<std::chrono::steady_clock::time_point> parseOrigin(const QByteArray& value);

private:
  void checkSignedIn();
  double elapsedMs() const;

  std::chrono::steady_clock::time_point origin_;
  ContentViewModel& model_;
  bool reportedFrame_ = false;
  bool reportedSignedIn_ = false;
};

}  // namespace ostrel
