#pragma once

#include <google/protobuf/repeated_ptr_field.h>
#include <qcoro/qcorotask.h>
#include <utility>

#include "platform/BlockingWork.h"

namespace ostrel {

// `reply` with at most its first `limit` entries in the list `field` (the most its request
// asked for; 0 or less asked for the server's own number and keeps them all). The entries past
// them are freed on the thread pool: a list of server length took the main thread tens of
// milliseconds to tear down.
template <class Reply, class Entry>
QCoro::Task<Reply> keepFirstEntries(Reply reply,
                                    google::protobuf::RepeatedPtrField<Entry>* (Reply::*field)(),
                                    int limit) {
  const int kept = limit;
  if (kept <= 0 || (reply.*field)()->size() <= kept) co_return reply;
  auto trim = [reply = std::move(reply), field, kept]() mutable {
    google::protobuf::RepeatedPtrField<Entry>& entries = *(reply.*field)();
    entries.DeleteSubrange(kept, entries.size() - kept);
    return std::move(reply);
  };
  co_return co_await runInBackground(std::move(trim));
}

}  // namespace ostrel
