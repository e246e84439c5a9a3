#pragma once

// Header-only: the programs that include it link Qt Core.

#include <sys/prctl.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <optional>

namespace ostrel::bench {

// Starts the local test servers (`program`, with `arguments` besides the output folder) in a
// process of their own; they write the app configuration that reaches them into `dir`. Its path,
// or none when they did not start or wrote none within 30 s.
inline std::optional<QString> startTestServers(QProcess& servers, const QString& program,
                                               const QString& dir, QStringList arguments) {
  // Their log (every call) goes to a file, so that a full pipe never holds them up.
  servers.setStandardOutputFile(dir + QStringLiteral("/servers.log"));
  servers.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  arguments << QStringLiteral("--output") << dir;
  // They stop with the bench, however it ends.
  servers.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  servers.start(program, arguments);
  if (!servers.waitForStarted()) return std::nullopt;
  const QString config = dir + QStringLiteral("/app-config.json");
  QElapsedTimer guard;
  guard.start();
  while (QFileInfo(config).size() == 0) {
    if (servers.state() != QProcess::Running || guard.elapsed() > 30000) return std::nullopt;
    QThread::msleep(50);
  }
  return config;
}

inline void stopTestServers(QProcess& servers) {
  servers.terminate();
  if (!servers.waitForFinished(5000)) servers.kill();
  servers.waitForFinished();
}

}  // namespace ostrel::bench
