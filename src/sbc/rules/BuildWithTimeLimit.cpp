/*
 * Races a builder on a background thread against a timer and returns the result of whichever ends
 * first. Both children are coroutines that get their own stop token from the race. The builder
 * child also runs a second, shorter timer, which stops only the exact stage, and it ends that
 * timer before handing in its result. Inputs are held in one shared const object, while the clock
 * is passed by pointer and has to outlive the run.
 */
#include "sbc/rules/BuildWithTimeLimit.h"

#include <memory>

#include "platform/BlockingWork.h"
#include "platform/Race.h"
#include "sbc/rules/AutoBuildTexts.h"

namespace ostrel::SBCAutoBuilder {
namespace {

QCoro::Task<void> stopAfter(Clock* clock, std::chrono::nanoseconds delay,
                            std::shared_ptr<std::stop_source> target, std::stop_token stop) {
  // A sleep that throws skips request_stop, so a timer ended early leaves the target token
  // untouched.
  try {
    co_await clock->sleep(delay, stop);
    target->request_stop();
  } catch (...) {
    // ended early: the build finished first
  }
}

QCoro::Task<AutoBuildResult> runBuilder(std::shared_ptr<const AutoBuildInputs> inputs,
                                        AutoBuilderFunction builder, Clock* clock,
                                        std::stop_token stop) {
  auto cancel = std::make_shared<std::stop_source>();
  auto budget = std::make_shared<std::stop_source>();
  // If stop was already requested, this callback runs right here, so the builder starts with its
  // cancel token set.
  std::stop_callback onStop(stop, [cancel] { cancel->request_stop(); });
  std::stop_source budgetTimerStop;
  QCoro::Task<void> budgetTimer =
      stopAfter(clock, kExactStageBudget, budget, budgetTimerStop.get_token());
  const AutoBuildStops stops{cancel->get_token(), budget->get_token()};
  // Captured by value, so that the background work shares ownership of the inputs and keeps its
  // own builder and tokens.
  auto work = [inputs, builder, stops] { return builder(*inputs, stops); };
  std::optional<AutoBuildResult> result;
  try {
    result = co_await runInBackground(std::move(work));
  } catch (...) {
    // A throwing builder becomes an ordinary failed result, so control still reaches the timer
    // shutdown below, whose co_await could not stand inside this handler.
    result = AutoBuildResult{std::nullopt, std::string(autobuildtext::kFailed), false};
  }
  // Stop first, then await: after a build of 1 s, awaiting alone would hold the result back for
  // the 3 s left of the budget.
  budgetTimerStop.request_stop();
  co_await budgetTimer;
  const AutoBuildResult finished = *result;
  co_return finished;
}

QCoro::Task<AutoBuildResult> timeOut(Clock* clock, std::stop_token stop) {
  try {
    co_await clock->sleep(kAutoBuildTimeLimit, stop);
  } catch (...) {
    // a cancelled sleep also ends with the time-out result
  }
  const AutoBuildResult timedOut{std::nullopt, std::string(autobuildtext::kTimedOut), false};
  co_return timedOut;
}

}  // namespace

QCoro::Task<AutoBuildResult> buildWithTimeLimit(AutoBuildInputs inputs, Clock& clock,
                                                AutoBuilderFunction builder, std::stop_token stop) {
  auto shared = std::make_shared<const AutoBuildInputs>(std::move(inputs));
  Clock* clockPointer = &clock;
  auto builderChild = [shared, builder, clockPointer](std::stop_token childStop) {
    return runBuilder(shared, builder, clockPointer, std::move(childStop));
  };
  auto timerChild = [clockPointer](std::stop_token childStop) {
    return timeOut(clockPointer, std::move(childStop));
  };
  const AutoBuildResult result = co_await raceFirstFinished<AutoBuildResult>(
      std::move(builderChild), std::move(timerChild), std::move(stop));
  co_return result;
}

}  // namespace ostrel::SBCAutoBuilder
