// The standard error report and the program title it names.
#include "app/error_report.h"

#include "app/gen_module.h"
#include "platform/forms/message_service.h"

// Words an error as a message naming title, owner, procedure and line, shows it in an OK-only box,
// and lets ErrorReport count it and optionally log it.
QString standardReportText(const QString& description, const QString& owner,
                           const QString& procedure, long line) {
  return description + QStringLiteral("\r\nin ") + appTitle() + QLatin1Char('.') + owner +
         QLatin1Char('.') + procedure + QStringLiteral(" at line ") + QString::number(line);
}

void showStandardReport(const QString& description, const QString& owner, const QString& procedure,
                        long line) {
  MsgBox(standardReportText(description, owner, procedure, line), MsgBoxStyle::vbOKOnly,
         appTitle());
}

void ErrorReport::report(long number, const QString& description, long line) {
  // Counted before the message is shown, and whether or not logging is on.
  ++m_failures;
  showStandardReport(description, m_owner, m_procedure, line);
  if (m_logErrors) {
    QString numberText = QString::number(number);
    QString title = appTitle();
    // The title goes to the log as its own argument, so this holds just owner and procedure, with
    // a space at the end.
    QString where = m_owner + QLatin1Char('.') + m_procedure + QLatin1Char(' ');
    QString text = description;
    mLogError(numberText, title, where, line, text);
  }
}
