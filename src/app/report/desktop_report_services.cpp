#include "app/report/desktop_report_services.h"

#include "app/gen_module.h"
#include "platform/forms/message_service.h"
#include "platform/forms/send_keys.h"
#include "platform/system/program_start.h"
#include "platform/system/window_lookup.h"

#include <QApplication>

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

void DesktopReportServices::postCloseRequest(const QString& windowTitle) {
  ::postCloseRequest(findWindow(windowTitle));
}

bool DesktopReportServices::windowExists(const QString& windowTitle) {
  return isWindow(findWindow(windowTitle));
}

bool DesktopReportServices::startProgram(const QString& program, const QStringList& arguments) {
  return ::startProgram(program, arguments);
}

void DesktopReportServices::sendKeys(const QString& keys) { SendKeys(keys); }

ReportServices& desktopReportServices() {
  static DesktopReportServices services;
  return services;
}
