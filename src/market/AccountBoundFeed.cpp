/*
 * Links one stop source to the caller's stop and the account check; once stopped, `admits` stays
 * false even if the account becomes current again.
 */
#include "market/AccountBoundFeed.h"

#include <utility>

namespace ostrel {

AccountBoundFeed::AccountBoundFeed(AccountScope account, std::stop_token caller)
    : account_(std::move(account)), onCaller_(std::move(caller), Request{&source_}) {}

bool AccountBoundFeed::admits() {
  if (source_.stop_requested()) return false;
  if (account_.isCurrent()) return true;
  source_.request_stop();
  return false;
}

}  // namespace ostrel
