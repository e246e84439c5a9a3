#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <functional>
#include <stop_token>

#include "platform/Clock.h"
#include "sbc/rules/SBCAutoBuilder.h"

namespace ostrel::SBCAutoBuilder {

inline constexpr std::chrono::seconds kAutoBuildTimeLimit{5};
// The exhaustive stage stops this long after the start, so that the fallback still has time.
inline constexpr std::chrono::seconds kExactStageBudget{4};

using AutoBuilderFunction =
    std::function<AutoBuildResult(const AutoBuildInputs&, const AutoBuildStops&)>;

// Runs `builder` on the thread pool against a time limit on `clock`: its result when it finishes
// first, else the time-out result 5 s after the start. The builder is then stopped through its
// cancel token and awaited, and whatever it still produces is dropped. Its exact-stage token is
// stopped 4 s after the start. Await on the main thread; `stop` ends the run with the time-out
// result.
QCoro::Task<AutoBuildResult> buildWithTimeLimit(AutoBuildInputs inputs,
                                                Clock& clock = Clock::shared(),
                                                AutoBuilderFunction builder = autoBuild,
                                                std::stop_token stop = {});

}  // namespace ostrel::SBCAutoBuilder
