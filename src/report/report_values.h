// How table reports read and show cell values: texts, numbers and dates.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace report {

// A null cell: an invalid QVariant or one holding a null pointer.
bool isNull(const QVariant& cell);

// The cell as text: texts as they are, whole numbers in digits, other numbers in the general
// number format, True/False, dates as M/d/yyyy with h:mm:ss AM/PM when they have a time. A null
// cell raises "Invalid use of Null".
QString cellText(const QVariant& cell);

// The text without blanks (spaces only) at either end.
QString trimBlanks(const QString& text);

// The text with every CR LF replaced by "<Br>".
QString withHtmlBreaks(const QString& text);

// The cell as a date-time when it is a date, or a text that reads as one: M/d/yyyy, M/d/yy,
// yyyy-M-d, yyyy/M/d, d MMM yyyy, d-MMM-yyyy, d-MMM-yy, d MMMM yyyy, MMM d, yyyy and MMMM d,
// yyyy, each with an optional time (H:mm, H:mm:ss, h:mm AM/PM, h:mm:ss AM/PM), and ISO 8601.
// Two-digit years 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999. Numbers are no dates.
std::optional<QDateTime> cellDate(const QVariant& cell);

// Dates in the report's two patterns: "dd mmm yy" (05 Jan 24) and "dd/mm/yyyy hh:mm".
QString shortDate(const QDateTime& date);
QString dateAndTime(const QDateTime& date);

// The cell as a number when it is one or its text is one (blanks at the ends and "," grouping
// allowed); raises "Type mismatch" otherwise.
double strictNumber(const QVariant& cell);

// The leading number of a text with every blank, tab and line feed in it skipped ("1 2" is 12,
// "1,250" is 1, "abc" is 0).
double leadingNumber(const QString& text);

// Numbers as the region writes them: grouped by ",", a leading 0, a minus sign; with 2 decimals
// or as a whole number (halves away from zero).
QString numberWith2Decimals(double x);
QString wholeNumber(double x);

}  // namespace report
