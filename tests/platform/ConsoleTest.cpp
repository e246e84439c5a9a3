/*
 * Checks how console lines are tagged with a type name and collected by a capture, including from
 * several threads at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Console.h"

namespace ostrel {
namespace {

TEST(Console, TaggedLineHasTheTypeNameInBrackets) {
  EXPECT_EQ(taggedConsoleLine(u"GRPCLoginService", u"Warning: x"),
            QStringLiteral("[GRPCLoginService] Warning: x"));
}

TEST(Console, CaptureCollectsLinesAndNests) {
  ConsoleCapture outer;
  consoleLine(QStringLiteral("one"));
  {
    // The innermost capture takes the line, so the outer one never sees "[Type] two" and resumes
    // once this one is gone.
    ConsoleCapture inner;
    consoleLine(u"Type", u"two");
    EXPECT_EQ(inner.lines(), QStringList{QStringLiteral("[Type] two")});
  }
  consoleLine(QStringLiteral("three"));
  EXPECT_EQ(outer.lines(), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
}

TEST(Console, LinesFromManyThreadsStayWhole) {
  ConsoleCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) consoleLine(QStringLiteral("thread %1 line %2").arg(t).arg(i));
    });
  }
  for (auto& thread : threads) thread.join();
  // Four threads write 100 lines each, so a lost or split line would change the total of 400.
  EXPECT_EQ(capture.lines().size(), 400);
}

}  // namespace
}  // namespace ostrel
