/*
 * Chooses the deadline clock per thread; each scope restores the pointer it replaced, so nested
 * scopes must end in reverse order of creation.
 */
#include "net/CallDeadline.h"

#include "platform/Clock.h"

namespace ostrel {

namespace {

thread_local Clock* scopedDeadlineClock = nullptr;

}  // namespace

Clock& callDeadlineClock() {
  return scopedDeadlineClock ? *scopedDeadlineClock : Clock::system();
}

ScopedCallDeadlineClock::ScopedCallDeadlineClock(Clock& clock) : previous_(scopedDeadlineClock) {
  scopedDeadlineClock = &clock;
}

ScopedCallDeadlineClock::~ScopedCallDeadlineClock() {
  scopedDeadlineClock = previous_;
}

}  // namespace ostrel
