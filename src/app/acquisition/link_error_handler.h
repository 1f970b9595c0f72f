// The failure handling that the probe link's procedures share (start, stop, re-open, poll).
#pragma once

#include "app/error_report.h"

#include <QString>

#include <exception>
#include <utility>

// An invalid port and a failed open end the procedure with a box of their own; any other error
// is the standard report, and the procedure goes on with its next statement.
class LinkErrorHandler {
 public:
  explicit LinkErrorHandler(QString procedure)
      : m_report(QStringLiteral("frmPatn"), std::move(procedure)) {}

  // Runs the statement of a numbered line (0 where the procedure numbers none).
  template <class F>
  bool line(long label, F&& statement) {
    return run(label, false, std::forward<F>(statement));
  }
  // Runs the statement that opens the port.
  template <class F>
  bool open(long label, F&& statement) {
    return run(label, true, std::forward<F>(statement));
  }
  // Whether an invalid port or a failed open has ended the procedure.
  bool ended() const { return m_ended; }

 private:
  template <class F>
  bool run(long label, bool opening, F&& statement) {
    if (m_ended) return false;
    try {
      statement();
      return true;
    } catch (const RuntimeError& e) {
      decide(e.number(), e.description(), label, opening);
    } catch (const std::exception& e) {
      decide(RuntimeErrors::kInvalidProcedureCall, QString::fromLocal8Bit(e.what()), label,
             opening);
    }
    return false;
  }

  void decide(long number, const QString& description, long label, bool opening);

  ErrorReport m_report;
  bool m_ended = false;
};
