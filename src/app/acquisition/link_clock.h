// The monotonic clock that the probe link measures its waits with, replaceable by tests.
#pragma once

#include <chrono>
#include <functional>

using LinkClock = std::chrono::steady_clock;

// Now on the steady clock (the installed clock's, if a test installed one). It never jumps with
// the wall clock, and a tick that comes late reads the time it really comes at.
LinkClock::time_point linkNow();
// Installs a clock; an empty function goes back to the steady clock.
void setLinkClock(std::function<LinkClock::time_point()> clock);
