#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <utility>

namespace ostrel {

// A call's reply, or the text of what it threw instead (then `reply` is empty).
template <typename Reply>
struct CallOutcome {
  std::optional<Reply> reply;
  QString failure;
};

// Awaits the task `start` returns. A throw of `Caught` becomes the outcome's failure, in the
// words of `describe(const Caught&)`; anything else passes on to the caller.
template <typename Caught, typename Start, typename Describe>
auto awaitCallOutcome(Start start, Describe describe)
    -> QCoro::Task<CallOutcome<typename decltype(start())::value_type>> {
  using Reply = typename decltype(start())::value_type;
  CallOutcome<Reply> outcome;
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
