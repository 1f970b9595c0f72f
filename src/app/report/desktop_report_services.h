// The table report's services in the running program: its message boxes, windows and programs.
#pragma once

#include "report/report_services.h"

// Message boxes through the program's message service, numbers through mGet_Double, windows and
// programs through modHTML, programs started without a shell. Keys for a started program are
// not sent: no window of another program can be reached, and the program's own must not get them.
class DesktopReportServices : public ReportServices {
 public:
  DesktopReportServices() = default;
  ~DesktopReportServices() override;
  DesktopReportServices(const DesktopReportServices&) = delete;
  DesktopReportServices& operator=(const DesktopReportServices&) = delete;

  void message(const QString& text, const QString& title) override;
  double number(const QString& text) override;
  void processEvents() override;
  void setWaitCursor(bool wait) override;
  short closeOpenWindow(const QString& windowTitle) override;
  QString browserProgram() override;
  QString spreadsheetProgram() override;
  bool startProgram(const QString& program, const QStringList& arguments) override;
  void sendKeys(const QString& keys) override;

 private:
  bool m_waiting = false;
};

// The services a report made anywhere in the program uses:
//   HTMLReport report(desktopReportServices());
ReportServices& desktopReportServices();
