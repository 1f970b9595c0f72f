/*
 * Picks the outcome of a failed statement; once m_ended is set, run() in the header refuses each
 * later statement without executing it.
 */
#include "app/acquisition/link_error_handler.h"

#include "platform/forms/message_service.h"

void LinkErrorHandler::decide(long number, const QString& description, long label, bool opening) {
  // Tested before opening, so an open that fails with this number shows the Hardware Error box.
  if (number == RuntimeErrors::kInvalidPortNumber) {
    MsgBox(QStringLiteral("Hardware Error, Check the Hardware Connection"),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, QStringLiteral("Hardware Error"));
    m_ended = true;
  } else if (opening) {
    MsgBox(QStringLiteral("Check Hardware, Hardware Connection is broken"),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, QStringLiteral("Hardware Failure"));
    m_ended = true;
  } else {
    m_report.report(number, description, label);
  }
}
