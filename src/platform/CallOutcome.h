#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <type_traits>
#include <utility>

namespace ostrel {

// A call's reply, or what it threw instead described as a `Failure` (then `reply` is empty).
template <typename Reply, typename Failure = QString>
struct CallOutcome {
  std::optional<Reply> reply;
  Failure failure;
};

// Awaits the task `start` returns. A throw of `Caught` becomes the outcome's failure, as
// `describe(const Caught&)` describes it; anything else passes on to the caller.
template <typename Caught, typename Start, typename Describe>
auto awaitCallOutcome(Start start, Describe describe)
    -> QCoro::Task<CallOutcome<typename decltype(start())::value_type,
                               std::invoke_result_t<Describe&, const Caught&>>> {
  using Reply = typename decltype(start())::value_type;
  CallOutcome<Reply, std::invoke_result_t<Describe&, const Caught&>> outcome;
  try {
    // Made before the await: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<Reply> call = start();
    Reply answered = co_await std::move(call);
    outcome.reply = std::move(answered);
  } catch (const Caught& error) {
    outcome.failure = describe(error);
  }
  co_return outcome;
}

}  // namespace ostrel
