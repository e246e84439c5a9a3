#pragma once

// Blocking work awaited from a coroutine: `runInBackground` here, `SerialQueue::run` for work
// that must take turns on a named queue.
//
// A GCC 12 pitfall for every co_await in this project: a lambda, an aggregate (`Foo{...}`) or
// the result of `?:` that is created inside a co_await expression is destroyed twice, which
// corrupts whatever it owns (strings, shared pointers, tokens). Make such a value a named local
// first and pass that:
//   auto work = [path] { return readFile(path); };
//   const QByteArray data = co_await runInBackground(std::move(work));
// Lambdas that capture only references, pointers or plain numbers are not affected.
// Two more of the same family: GCC 12 copies an awaiter that is co_awaited as an lvalue (keep an
// awaiter's state behind a pointer), and QCoro 0.8's `co_return x;` moves from a non-const lvalue
// (return a const local copy of a member or of `*optional`).

#include <qcoro/qcorotask.h>
#include <QThreadPool>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "platform/AppError.h"

namespace ostrel {

namespace detail {

// Where a coroutine that awaits another thread resumes: the event loop of the thread it awaited
// on. On the main thread that holds only while its application object lives: a resumption that
// comes later is dropped (the process is ending; nothing may run or be posted there then).
class ResumeHome {
public:
  // The home of the calling thread; without an event loop there, `post` runs in place.
  static ResumeHome current();

  // Any thread.
  void post(std::function<void()> resume) const;

private:
  QObject* dispatcher_ = nullptr;  // another thread's event dispatcher
  bool mainThread_ = false;
};

// Runs `work` through `submit` (on another thread), destroys it there, and resumes the awaiting
// coroutine on its own thread through that thread's event loop. The result or the exception of
// `work` is handed over.
// The state lives on the heap, so that the awaiter stays copyable, which GCC 12 asks of it.
template <typename Work>
class OffThreadAwaiter {
public:
  using Result = std::invoke_result_t<Work&>;
  using Submit = std::function<void(std::function<void()>)>;

  OffThreadAwaiter(Submit submit, Work work)
      : state_(std::make_shared<State>(std::move(submit), std::move(work))) {}

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> awaiting) {
    auto resumer = std::make_shared<Resumer>(state_, awaiting, ResumeHome::current());
    state_->submit([resumer] {
      State& state = *resumer->state;
      try {
        if constexpr (std::is_void_v<Result>) {
          (*state.work)();
        } else {
          state.result.emplace((*state.work)());
        }
      } catch (...) {
        state.error = std::current_exception();
      }
      // What the work holds (a reply of server length, the bytes it decoded) is freed here, not
      // on the awaiting thread, which would otherwise drop the last reference after resuming.
      state.work.reset();
      resumer->resume();
    });
  }

  Result await_resume() {
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<Result>) return std::move(*state_->result);
  }

private:
  struct State {
    State(Submit submit, Work work) : submit(std::move(submit)), work(std::move(work)) {}
    Submit submit;
    std::optional<Work> work;
    std::optional<std::conditional_t<std::is_void_v<Result>, std::monostate, Result>> result;
    std::exception_ptr error;
  };
  // Resumes the awaiting coroutine once. A job dropped unrun (a queue's work at the app's exit)
  // ends it with the cancellation error, instead of leaving it suspended for ever.
  struct Resumer {
    Resumer(std::shared_ptr<State> state, std::coroutine_handle<> awaiting, ResumeHome home)
        : state(std::move(state)), awaiting(awaiting), home(home) {}
    Resumer(const Resumer&) = delete;
    Resumer& operator=(const Resumer&) = delete;
    ~Resumer() {
      if (resumed) return;
      state->error = std::make_exception_ptr(AppError::cancellation());
      state->work.reset();
      resume();
    }
    void resume() {
      resumed = true;
      home.post([handle = awaiting] { handle.resume(); });
    }

    std::shared_ptr<State> state;
    std::coroutine_handle<> awaiting;
    ResumeHome home;
    bool resumed = false;
  };

  std::shared_ptr<State> state_;
};

inline void submitToThreadPool(std::function<void()> job) {
  QThreadPool::globalInstance()->start(std::move(job));
}

}  // namespace detail

// Runs blocking work (file I/O, decoding, crypto, database) on Qt's global thread pool and
// resumes the awaiting coroutine on its own thread (the main thread) with the result; an
// exception of `work` is rethrown there. `work` and what it captured are destroyed on the pool.
// The awaiting thread must run an event loop.
template <typename Work>
auto runInBackground(Work work) -> QCoro::Task<std::invoke_result_t<Work&>> {
  co_return co_await detail::OffThreadAwaiter<Work>(detail::submitToThreadPool, std::move(work));
}

// Input up to this many bytes is worked on in place: below it decoding takes well under a
// millisecond, less than the loop turn that the hop back costs; the inputs beyond it are lists of
// server length, whose decoding runs to tens of milliseconds on the main thread.
inline constexpr std::size_t kInPlaceWorkBytes = 64 * 1024;

// `runInBackground` for work over input of `bytes`: in place for small input (no hop).
template <typename Work>
auto runInBackgroundIfLarge(std::size_t bytes, Work work)
    -> QCoro::Task<std::invoke_result_t<Work&>> {
  if (bytes <= kInPlaceWorkBytes) co_return work();
  co_return co_await runInBackground(std::move(work));
}

}  // namespace ostrel
