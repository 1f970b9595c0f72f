// The run-time error of a report run: it ends or skips what failed and shows the report's message.
#pragma once

#include <QString>

#include <stdexcept>

class ReportFault : public std::runtime_error {
 public:
  explicit ReportFault(const QString& description)
      : std::runtime_error(description.toStdString()) {}

  static ReportFault subscriptOutOfRange() {
    return ReportFault(QStringLiteral("Subscript out of range"));
  }
  static ReportFault typeMismatch() { return ReportFault(QStringLiteral("Type mismatch")); }
  static ReportFault invalidUseOfNull() {
    return ReportFault(QStringLiteral("Invalid use of Null"));
  }
};

// The report file cannot be created or written.
class ReportOutputFault : public ReportFault {
 public:
  using ReportFault::ReportFault;
};
