// The monotonic clock that the probe link measures its waits with, replaceable by tests.
#include "app/acquisition/link_clock.h"

namespace {
std::function<LinkClock::time_point()>& installedClock() {
  static std::function<LinkClock::time_point()> clock;
  return clock;
}
}  // namespace

LinkClock::time_point linkNow() {
  const auto& clock = installedClock();
  return clock ? clock() : LinkClock::now();
}

void setLinkClock(std::function<LinkClock::time_point()> clock) {
  installedClock() = std::move(clock);
}
