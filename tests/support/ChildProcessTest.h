#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::testing {

// How the current test went when it ran again in a process of its own.
struct ChildTestRun {
  bool finished = false;
  bool normalExit = false;
  int exitCode = -1;
  QString output;
};

// Tests whose app objects are made once per process run their body in a child: true in that
// child; in the parent, runs the current test there (stdout and stderr merged) and fills `run`.
bool runsInChildProcess(ChildTestRun& run);

// Each ": Failure" line of `output` with the `following` lines after it (the check, its values,
// its message).
QStringList failureReports(const QString& output, int following);

}  // namespace ostrel::testing
