// The standard error report: a failing statement is reported in a message box and the procedure
// goes on with its next statement.
#pragma once

#include "base/runtime_error.h"
#include "platform/forms/message_service.h"

#include <QString>

#include <exception>
#include <utility>

// Text of the standard report: description, CR LF, "in <title>.<owner>.<procedure> at line <n>".
QString standardReportText(const QString& description, const QString& owner,
                           const QString& procedure, long line);

// Shows the standard report for an error (OK button, no icon, program title).
void showStandardReport(const QString& description, const QString& owner, const QString& procedure,
                        long line);

// One procedure's failure handling: each statement (or numbered line) runs through it; an error
// raised by the statement is reported with the owner, the procedure's printed name and the line,
// optionally passed to mLogError, and execution goes on with the next statement.
//
//   ErrorReport report("frmPatn", "cmbFld_Click");
//   report.step([&] { ... });
//   report.line(30, [&] { ... });
class ErrorReport {
 public:
  ErrorReport(QString owner, QString procedure, bool logErrors = false)
      : m_owner(std::move(owner)), m_procedure(std::move(procedure)), m_logErrors(logErrors) {}

  // Runs a statement that has no line label (its report prints line 0). True when it succeeded.
  template <class F>
  bool step(F&& statement) {
    return line(0, std::forward<F>(statement));
  }

  // Runs the statement of a numbered line. True when it succeeded.
  template <class F>
  bool line(long label, F&& statement) {
    try {
      statement();
      return true;
    } catch (const RuntimeError& e) {
      report(e.number(), e.description(), label);
    } catch (const std::exception& e) {
      report(RuntimeErrors::kInvalidProcedureCall, QString::fromLocal8Bit(e.what()), label);
    }
    return false;
  }

  // Reports an error caught by the caller.
  void report(long number, const QString& description, long line);

  const QString& owner() const { return m_owner; }
  const QString& procedure() const { return m_procedure; }
  // Number of errors reported so far by this procedure run.
  int failures() const { return m_failures; }

 private:
  QString m_owner;
  QString m_procedure;
  bool m_logErrors;
  int m_failures = 0;
};
