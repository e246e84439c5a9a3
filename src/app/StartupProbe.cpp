#include "app/StartupProbe.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "app/ContentViewModel.h"

namespace ostrel {

namespace {

using SteadyClock = std::chrono::steady_clock;

// When this process started, on the steady clock: its start in clock ticks after boot
// (/proc/self/stat), set against the boot-time clock. Now, when that cannot be read.
SteadyClock::time_point processStart() {
  const SteadyClock::time_point now = SteadyClock::now();
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return now;
  const QByteArray line = stat.readAll();
  const qsizetype end = line.lastIndexOf(')');  // the command name may hold spaces
  if (end < 0) return now;
  const QList<QByteArray> fields = line.mid(end + 2).split(' ');
  // After the name: state is field 3 of the line, start time field 22.
  constexpr int kStartTimeIndex = 22 - 3;
  if (fields.size() <= kStartTimeIndex) return now;
  bool ok = false;
  const qulonglong ticks = fields[kStartTimeIndex].toULongLong(&ok);
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
  const double sinceBoot = double(boot.tv_sec) + double(boot.tv_nsec) / 1e9;
  const double age = sinceBoot - double(ticks) / double(ticksPerSecond);
  if (age < 0) return now;
  return now -
         std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(age));
}

}  // namespace

void StartupProbe::installIfRequested(QQuickWindow* window, ContentViewModel& model) {
  if (!window || !qEnvironmentVariableIsSet(environmentVariable)) return;
  const SteadyClock::time_point origin =
      parseOrigin(qgetenv(environmentVariable)).value_or(processStart());
  new StartupProbe(origin, window, model);
}

std::optional<SteadyClock::time_point> StartupProbe::parseOrigin(const QByteArray& value) {
  bool ok = false;
  const qlonglong nanoseconds = value.trimmed().toLongLong(&ok);
  if (!ok || nanoseconds <= 0) return std::nullopt;
  return SteadyClock::time_point(
      std::chrono::duration_cast<SteadyClock::duration>(std::chrono::nanoseconds(nanoseconds)));
}

StartupProbe::StartupProbe(SteadyClock::time_point origin, QQuickWindow* window,
                           ContentViewModel& model)
    : QObject(window), origin_(origin), model_(model) {
  connect(window, &QQuickWindow::frameSwapped, this, [this] {
    if (reportedFrame_) return;
    reportedFrame_ = true;
    std::printf("ostrel-startup first-frame %.1f ms\n", elapsedMs());
    std::fflush(stdout);
    checkSignedIn();
  });
  connect(&model, &ContentViewModel::isLoggedInChanged, this, &StartupProbe::checkSignedIn);
  connect(&model, &ContentViewModel::isAppReadyChanged, this, &StartupProbe::checkSignedIn);
}

void StartupProbe::checkSignedIn() {
  // Signed in counts once the first frame is out, so that both lines always come in order.
  if (reportedSignedIn_ || !reportedFrame_) return;
  if (!model_.isLoggedIn() || !model_.isAppReady()) return;
  reportedSignedIn_ = true;
  std::printf("ostrel-startup signed-in %.1f ms\n", elapsedMs());
  std::fflush(stdout);
  QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}

double StartupProbe::elapsedMs() const {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - origin_).count();
}

}  // namespace ostrel
