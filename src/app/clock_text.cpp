// The clock label's text.
#include "app/clock_text.h"

#include <array>

namespace {
// Builds the clock text from fixed English name tables and zero-padded numbers, so no locale
// setting reaches it.
constexpr std::array<const char*, 7> kDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                              "Friday", "Saturday", "Sunday"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Pads to at least two digits: 7 becomes "07", while 12 stays as it is.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

QString clockText(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  // Hours 0 and 12 both leave remainder 0 and show as 12; 15 shows as 3.
  const int hour12 = clock.hour() % 12 == 0 ? 12 : clock.hour() % 12;
  // Qt counts weekdays from Monday as 1 and months from 1, hence the minus 1; the date must be
  // valid for the indexes to fit.
  return QString::fromLatin1(kDays[date.dayOfWeek() - 1]) + QLatin1Char(',') +
         twoDigits(date.day()) + QLatin1Char(' ') + QString::fromLatin1(kMonths[date.month() - 1]) +
         QLatin1Char(' ') + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) +
         QLatin1Char(' ') + twoDigits(hour12) + QLatin1Char(':') + twoDigits(clock.minute()) +
         QLatin1Char(':') + twoDigits(clock.second()) +
         (clock.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}
