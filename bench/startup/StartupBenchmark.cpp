// Starts the real app against the local test servers with a stored session and reports, per
// launch and as medians: process start to the first drawn frame, and process start to the
// signed-in, ready root view (the restored session checked, the 0.35 s splash pause over).
//
// The launches share one test-server run: the bench signs in once through the servers, which
// leaves the session in the secret store as the app keeps it, and every launch restores it.
// Run it inside the test session (a private D-Bus, keyring and X server):
//   dbus-run-session -- scripts/lib/in-test-session build/<preset>/bench/startup/startup_bench
// Options: --runs N (measured launches, default 7; one more launch warms the caches first);
// --baseline PATH, another build of the app (its resources folder beside it), launched in turn
// with this one so that both are measured in the same stretch of the machine's time.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "SignedInSession.h"
#include "TestServersProcess.h"

namespace {

using namespace std::chrono_literals;

constexpr double kSplashPauseMs = 350;
constexpr double kFirstFrameTargetMs = 300;
constexpr double kSignedInBeyondSplashTargetMs = 1000;

struct Launch {
  std::optional<double> firstFrameMs;
  std::optional<double> signedInMs;
};

void fail(const QString& message) {
  std::fprintf(stderr, "startup_bench: %s\n", qPrintable(message));
  std::exit(1);
}

// Signs in once (a provider account, verified on creation), leaving the session where the
// app's restore looks for it.
void seedSession() {
  if (const auto error =
          ostrel::bench::signInAndKeepSession(QStringLiteral("startup.bench@example.test"),
                                              QStringLiteral("google:startup-bench-token"))) {
    fail(*error);
  }
}

std::optional<double> figure(const QByteArray& line, const QByteArray& name) {
  const QByteArray prefix = "ostrel-startup " + name + " ";
  if (!line.startsWith(prefix)) return std::nullopt;
  bool ok = false;
  const double ms = line.mid(prefix.size()).split(' ').value(0).toDouble(&ok);
  return ok ? std::optional<double>(ms) : std::nullopt;
}

Launch launchOnce(const QString& executable, const QProcessEnvironment& environment) {
  QProcess app;
  QProcessEnvironment env = environment;
  const auto origin = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  env.insert(QStringLiteral("OSTREL_STARTUP_PROBE"), QString::number(origin.count()));
  app.setProcessEnvironment(env);
  app.setProcessChannelMode(QProcess::SeparateChannels);
  app.start(executable, {});
  Launch launch;
  QByteArray pending;
  QElapsedTimer guard;
  guard.start();
  while (!launch.signedInMs && guard.elapsed() < 30000) {
    if (app.state() == QProcess::NotRunning && app.bytesAvailable() == 0) break;
    app.waitForReadyRead(20);
    pending += app.readAllStandardOutput();
    app.readAllStandardError();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const QByteArray line = pending.left(end).trimmed();
      pending.remove(0, end + 1);
      if (auto ms = figure(line, "first-frame")) launch.firstFrameMs = ms;
      if (auto ms = figure(line, "signed-in")) launch.signedInMs = ms;
    }
  }
  if (!app.waitForFinished(5000)) {
    app.kill();
    app.waitForFinished();
  }
  return launch;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(const char* name, const std::vector<double>& values, double target, double offset = 0) {
  if (values.empty()) {
    std::printf("%-28s no figure\n", name);
    return;
  }
  const double mid = median(values) - offset;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::printf("%-28s median %7.1f ms  min %7.1f  max %7.1f  target <= %.0f ms: %s\n", name, mid,
              *low - offset, *high - offset, target, mid <= target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char* argv[]) {
  QTemporaryDir root;
  if (!root.isValid()) fail(QStringLiteral("no temporary folder"));
  // The bench's and the app's files stay in the temporary folder, away from the user's own.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const QString dir = root.filePath(QString::fromLatin1(variable));
    QDir().mkpath(dir);
    qputenv(variable, QFile::encodeName(dir));
  }
  QCoreApplication::setApplicationName(QStringLiteral("ostrel-startup-bench"));
  QCoreApplication application(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption runsOption(QStringLiteral("runs"),
                                      QStringLiteral("Measured launches (default 7)."),
                                      QStringLiteral("count"), QStringLiteral("7"));
  parser.addOption(runsOption);
  const QCommandLineOption baselineOption(
      QStringLiteral("baseline"),
      QStringLiteral("Another app build, launched in turn with this one."), QStringLiteral("path"));
  parser.addOption(baselineOption);
  parser.addHelpOption();
  parser.process(application);
  const int runs = std::max(1, parser.value(runsOption).toInt());
  struct Contender {
    QString name;
    QString executable;
    std::vector<double> firstFrames;
    std::vector<double> signedIn;
  };
  std::vector<Contender> contenders{
      {QStringLiteral("this build"), QStringLiteral(OSTREL_APP_EXECUTABLE), {}, {}}};
  if (parser.isSet(baselineOption)) {
    const QString baseline = parser.value(baselineOption);
    if (!QFileInfo(baseline).isExecutable()) fail(baseline + QStringLiteral(" is no program"));
    contenders.push_back({QStringLiteral("baseline"), baseline, {}, {}});
  }

  QProcess servers;
  const QString serversDir = root.filePath(QStringLiteral("servers"));
  QDir().mkpath(serversDir);
  const std::optional<QString> started = ostrel::bench::startTestServers(
      servers, QStringLiteral(OSTREL_TEST_SERVERS_EXECUTABLE), serversDir,
      {QStringLiteral("--players"), QStringLiteral(OSTREL_SAMPLE_PLAYERS)});
  if (!started) fail(QStringLiteral("the test servers wrote no configuration"));
  const QString config = *started;
  qputenv("OSTREL_APP_CONFIG", QFile::encodeName(config));
  seedSession();

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("OSTREL_APP_CONFIG"), config);

  int failures = 0;
  for (int run = 0; run <= runs; ++run) {
    for (Contender& contender : contenders) {
      const Launch launch = launchOnce(contender.executable, environment);
      const bool warmUp = run == 0;
      std::printf(
          "%s launch %d%s: first frame %s ms, signed in %s ms\n", qPrintable(contender.name), run,
          warmUp ? " (warm-up)" : "",
          launch.firstFrameMs ? qPrintable(QString::number(*launch.firstFrameMs, 'f', 1)) : "-",
          launch.signedInMs ? qPrintable(QString::number(*launch.signedInMs, 'f', 1)) : "-");
      std::fflush(stdout);
      if (!launch.firstFrameMs || !launch.signedInMs) ++failures;
      if (warmUp) continue;
      if (launch.firstFrameMs) contender.firstFrames.push_back(*launch.firstFrameMs);
      if (launch.signedInMs) contender.signedIn.push_back(*launch.signedInMs);
    }
  }

  std::printf("\n%d measured launches each\n", runs);
  for (const Contender& contender : contenders) {
    std::printf("%s (%s)\n", qPrintable(contender.name), qPrintable(contender.executable));
    report("start -> first frame", contender.firstFrames, kFirstFrameTargetMs);
    report("start -> signed in", contender.signedIn,
           kSplashPauseMs + kSignedInBeyondSplashTargetMs);
    report("signed in beyond splash", contender.signedIn, kSignedInBeyondSplashTargetMs,
           kSplashPauseMs);
  }

  ostrel::bench::stopTestServers(servers);
  return failures == 0 ? 0 : 1;
}
