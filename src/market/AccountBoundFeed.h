#pragma once

#include <stop_token>

#include "players/AccountScope.h"

namespace ostrel {

// A market feed bound to the account that opened it: once that account is no longer signed in,
// the feed admits no more messages and its stop is requested, which cancels the running stream
// and ends the loop. The feed's loop and subscriptions run on its `token`, which also follows the
// caller's stop. Main thread; shared by the loop and the message handlers that it outlives.
class AccountBoundFeed {
public:
  AccountBoundFeed(AccountScope account, std::stop_token caller);
  AccountBoundFeed(const AccountBoundFeed&) = delete;
  AccountBoundFeed& operator=(const AccountBoundFeed&) = delete;

  std::stop_token token() const { return source_.get_token(); }

  // Whether a message or a new subscription may go ahead: the feed runs and its account is still
  // the one signed in. Ends the feed when the account has gone.
  bool admits();

private:
  struct Request {
    std::stop_source* source;
    void operator()() const noexcept { source->request_stop(); }
  };

  AccountScope account_;
  std::stop_source source_;
  std::stop_callback<Request> onCaller_;
};

}  // namespace ostrel
