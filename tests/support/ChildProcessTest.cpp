/*
 * Reruns the current GoogleTest test in a fresh copy of the test program and picks the failure
 * lines out of printed output. An environment variable marks the copy, so the same call returns
 * true there, where the body runs, and false in the parent once the run is recorded.
 */
#include "support/ChildProcessTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>

namespace ostrel::testing {

namespace {

constexpr char kChildVariable[] = "OSTREL_TEST_IN_CHILD";

}  // namespace

bool runsInChildProcess(ChildTestRun& run) {
  // Checked before anything is started, or the child would launch a child of its own, and so on.
  if (qEnvironmentVariableIsSet(kChildVariable)) return true;
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  child.start(
      QCoreApplication::applicationFilePath(),
      {QStringLiteral("--gtest_filter=%1.%2")
           .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
  run.finished =
      child.waitForFinished(int(std::chrono::milliseconds(std::chrono::minutes(12)).count()));
  run.normalExit = child.exitStatus() == QProcess::NormalExit;
  run.exitCode = child.exitCode();
  run.output = QString::fromLocal8Bit(child.readAll());
  return false;
}

QStringList failureReports(const QString& output, int following) {
  const QStringList lines = output.split('\n');
  QStringList failures;
  for (qsizetype at = 0; at < lines.size(); ++at) {
    // The slice begins at the failure line itself: with `following` 3, a match at index 5 gives
    // indexes 5, 6 and 7.
    if (lines[at].contains(QStringLiteral(": Failure"))) failures.append(lines.mid(at, following));
  }
  return failures;
}

}  // namespace ostrel::testing
