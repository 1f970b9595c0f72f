// Date-times as OLE Automation dates: days since 30 December 1899, the time as the fraction.
#pragma once

#include <QDateTime>

using OleDate = double;

// A date-time as an OLE Automation date. Before 30 December 1899 the whole days count down
// while the fraction still counts the time forward (-1.25 is 29 December 1899, 06:00).
OleDate toOleDate(const QDateTime& dateTime);
// The current local date and time, read from the clock.
OleDate currentOleDate();
