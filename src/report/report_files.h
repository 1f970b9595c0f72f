// The names of the report's files and the dates written into names and reports.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace report {

inline constexpr char kTemplateFile[] = "ascan.html";
inline constexpr char kReportFile[] = "ascanReport.html";

// "dd_MMM_yyyy" with the locale's abbreviated month name: "05_Mar_2024".
QString reportNameDate(const QDate& date, const QLocale& locale);

// The report's base name: the patient name as typed, in capitals, "_", the date
// ("SMITH_05_Mar_2024"; an empty name gives "_05_Mar_2024").
QString reportBaseName(const QString& patientName, const QDate& date, const QLocale& locale);

// The patient copy's file name for a base name, ".htm" added. Characters that cannot stand in a
// file name on Linux or Windows (path separators, \ / : * ? " < > |), control characters and
// leading dots become "_", so the name always names a file in the program folder.
QString patientCopyFileName(const QString& baseName);

// The graph picture's file name: "Graph", "ddmmyyHHMM", ".bmp" ("Graph0503241507.bmp").
QString graphFileName(const QDateTime& time);

// "dd/mmm/yyyy" with the locale's date separator and abbreviated month name: "05/Mar/2024".
QString reportDateText(const QDate& date, const QLocale& locale);

// The separator of the locale's short date format ("/" when the format has none).
QString dateSeparator(const QLocale& locale);

}  // namespace report
