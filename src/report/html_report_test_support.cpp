/*
 * Records what a report run asks of the desktop and reads written and expected pages as text for
 * comparison.
 */
#include "report/html_report_test_support.h"

#include "calc/leading_number.h"

#include <QFile>

void RecordingReportServices::message(const QString& text, const QString& title) {
  messages.push_back({text, title});
}

// Drops commas, blanks and percent signs first, so "1,250" reads as 1250.
double RecordingReportServices::number(const QString& text) {
  QString cleaned = text;
  cleaned.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QLatin1Char('%'));
  return calc::readLeadingNumber(cleaned).value;
}

// Returns 1 while the window is still open. Requests are counted even for titles that were never
// opened, which lets tests count the rounds of closing.
short RecordingReportServices::closeOpenWindow(const QString& windowTitle) {
  ++closeRequests[windowTitle];
  const auto window = windows.find(windowTitle);
  if (window != windows.end() && !window->second) windows.erase(window);
  processEvents();
  return windows.count(windowTitle) > 0 ? 1 : 0;
}

bool RecordingReportServices::startProgram(const QString& program, const QStringList& arguments) {
  started.push_back({program, arguments});
  return startSucceeds;
}

QString readReportFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(file.readAll());
}

QString expectedPage(const QString& name) {
  QString page = readReportFile(QStringLiteral(VT_REPORT_TESTDATA "/") + name);
  return page.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
