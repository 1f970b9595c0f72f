// The clock that report names and dates are taken from, replaceable by tests.
#pragma once

#include <QDateTime>

#include <functional>

// The current local date and time (the installed clock's, if a test installed one).
QDateTime reportNow();
// Installs a clock; an empty function goes back to the computer's clock.
void setReportClock(std::function<QDateTime()> clock);
