#include "app/report/desktop_report_services.h"

#include "app/gen_module.h"
#include "app/report/mod_html.h"
#include "platform/forms/message_service.h"
#include "platform/system/program_start.h"

#include <QApplication>

// Gives the cursor back if a report ended while still waiting; otherwise the call returns at once.
DesktopReportServices::~DesktopReportServices() { setWaitCursor(false); }

void DesktopReportServices::message(const QString& text, const QString& title) {
  MsgBox(text, MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbInformation, title);
}

double DesktopReportServices::number(const QString& text) { return mGet_Double(text); }

void DesktopReportServices::processEvents() { QCoreApplication::processEvents(); }

void DesktopReportServices::setWaitCursor(bool wait) {
  if (wait == m_waiting) return;  // a state, as the mouse pointer is, not a stack
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  m_waiting = wait;
}

short DesktopReportServices::closeOpenWindow(const QString& windowTitle) {
  return modHTML::CloseOpenWindow(windowTitle);
}

QString DesktopReportServices::browserProgram() { return modHTML::sGetIEPath(); }

QString DesktopReportServices::spreadsheetProgram() { return modHTML::sGetXlPath(); }

bool DesktopReportServices::startProgram(const QString& program, const QStringList& arguments) {
  // The leading :: is needed: without it the name would find this method and call itself.
  return ::startProgram(program, arguments);
}

// The program reaches only its own windows, and the started program's window is none of them:
// typed there, the keys would overwrite the operator's focused field. They go nowhere.
void DesktopReportServices::sendKeys(const QString&) {}

ReportServices& desktopReportServices() {
  // Created on the first call and shared by every caller afterwards.
  static DesktopReportServices services;
  return services;
}
