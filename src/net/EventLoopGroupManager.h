#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace grpc {
class CompletionQueue;
}

namespace ostrel {

// Something the network thread finishes: a started gRPC operation passes itself as the tag and is
// completed, on the network thread, when the operation ends (`ok` false when it did not succeed
// or the queue is shutting down). A tag owns itself from then on.
class CompletionTag {
public:
  virtual ~CompletionTag() = default;
  virtual void complete(bool ok) = 0;
};

// The one network thread of the app: it drains the one completion queue on which every gRPC
// operation of the four clients completes. Made on first use, before any client, so that every
// client goes before it; the app's exit ends it once the clients' calls have ended.
class EventLoopGroupManager {
public:
  static EventLoopGroupManager& shared();

  grpc::CompletionQueue& completionQueue() { return *queue_; }

  // Shuts the queue down and waits for the thread, which ends once every operation started on
  // the queue has completed: cancel the calls first. No operation may start afterwards
  // (`hasEnded`). Idempotent; on the thread that starts the calls.
  void shutDown();
  bool hasEnded() const { return ended_.load(std::memory_order_acquire); }

  EventLoopGroupManager(const EventLoopGroupManager&) = delete;
  EventLoopGroupManager& operator=(const EventLoopGroupManager&) = delete;
  ~EventLoopGroupManager();

private:
  EventLoopGroupManager();
  void drain();

  std::unique_ptr<grpc::CompletionQueue> queue_;
  std::thread thread_;
  std::atomic<bool> ended_{false};
};

}  // namespace ostrel
