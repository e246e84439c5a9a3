#pragma once

#include <qcoro/qcorotask.h>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace ostrel {

namespace detail {

template <typename T>
struct RaceState {
  std::stop_source stops[2];
  std::optional<T> value;
  std::exception_ptr error;
  bool decided = false;
  int finished = 0;
  std::coroutine_handle<> waiter;

  void finish(int index, std::optional<T> childValue, std::exception_ptr childError) {
    if (!decided) {
      decided = true;
      value = std::move(childValue);
      error = childError;
      stops[1 - index].request_stop();
    }
    if (++finished == 2 && waiter) std::exchange(waiter, {}).resume();
  }
};

template <typename T, typename Child>
QCoro::Task<void> raceChild(std::shared_ptr<RaceState<T>> state, int index, Child child) {
  std::optional<T> value;
  std::exception_ptr error;
  try {
    T result = co_await child(state->stops[index].get_token());
    value.emplace(std::move(result));
  } catch (...) {
    error = std::current_exception();
  }
  state->finish(index, std::move(value), error);
}

template <typename T>
struct BothFinished {
  RaceState<T>* state;
  bool await_ready() const noexcept { return state->finished == 2; }
  void await_suspend(std::coroutine_handle<> waiting) noexcept { state->waiter = waiting; }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Runs two children at once, each a callable `(std::stop_token) -> QCoro::Task<T>`, and takes the
// outcome of whichever finishes first: its value is returned, its error rethrown. The other child
// is then cancelled through its token, and the race returns only after it has ended too. A stop
// request on `stop` cancels both children. Run it on one thread (the main thread).
template <typename T, typename First, typename Second>
QCoro::Task<T> raceFirstFinished(First first, Second second, std::stop_token stop = {}) {
  static_assert(!std::is_void_v<T>, "a race decides on a value");
  auto state = std::make_shared<detail::RaceState<T>>();
  std::stop_callback onStop(stop, [state] {
    state->stops[0].request_stop();
    state->stops[1].request_stop();
  });
  QCoro::Task<void> firstChild = detail::raceChild<T>(state, 0, std::move(first));
  QCoro::Task<void> secondChild = detail::raceChild<T>(state, 1, std::move(second));
  detail::BothFinished<T> bothFinished{state.get()};
  co_await bothFinished;
  if (state->error) std::rethrow_exception(state->error);
  co_return std::move(*state->value);
}

}  // namespace ostrel
