// The clock label's text.
#pragma once

#include <QDateTime>
#include <QString>

// "dddd,dd mmm yyyy HH:MM:SS am/pm" with English day and month names whatever the locale:
// "Tuesday,05 Mar 2024 03:07:09 pm". Hours run 12, 01 ... 11 on the 12-hour clock.
QString clockText(const QDateTime& time);
