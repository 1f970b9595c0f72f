// The clock that report names and dates are taken from, replaceable by tests.
#include "app/report/report_clock.h"

namespace {
std::function<QDateTime()>& installedClock() {
  static std::function<QDateTime()> clock;
  return clock;
}
}  // namespace

QDateTime reportNow() {
  const auto& clock = installedClock();
  return clock ? clock() : QDateTime::currentDateTime();
}

void setReportClock(std::function<QDateTime()> clock) { installedClock() = std::move(clock); }
