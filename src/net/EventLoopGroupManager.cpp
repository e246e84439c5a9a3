/*
 * Drains one completion queue on a thread of its own: each tag the queue returns is completed
 * there, and the loop ends once a shut-down queue is empty.
 */
#include "net/EventLoopGroupManager.h"

#include <grpcpp/completion_queue.h>
#include <grpcpp/grpcpp.h>

#include "net/GrpcLogRedirection.h"

namespace ostrel {

EventLoopGroupManager& EventLoopGroupManager::shared() {
  installGrpcLogRedirection();
  static EventLoopGroupManager manager;
  return manager;
}

EventLoopGroupManager::EventLoopGroupManager()
    : queue_(std::make_unique<grpc::CompletionQueue>()), thread_([this] { drain(); }) {}

EventLoopGroupManager::~EventLoopGroupManager() {
  shutDown();
}

void EventLoopGroupManager::shutDown() {
  // The exchange lets one caller through, so the destructor joins nothing after an earlier
  // shutDown.
  if (ended_.exchange(true, std::memory_order_acq_rel)) return;
  queue_->Shutdown();
  thread_.join();
}

void EventLoopGroupManager::drain() {
  void* tag = nullptr;
  bool ok = false;
  while (queue_->Next(&tag, &ok)) {
    static_cast<CompletionTag*>(tag)->complete(ok);
  }
}

}  // namespace ostrel
