// OLE Automation dates.
#include "lib/ole_date.h"

// Adds the time fraction away from zero on negative days: 29 December 1899, 06:00 is -1 - 0.25 =
// -1.25.
OleDate toOleDate(const QDateTime& dateTime) {
  constexpr double kMsecsPerDay = 86400000.0;
  const auto days = static_cast<double>(QDate(1899, 12, 30).daysTo(dateTime.date()));
  const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsecsPerDay;
  return days >= 0 ? days + fraction : days - fraction;
}

OleDate currentOleDate() { return toOleDate(QDateTime::currentDateTime()); }
