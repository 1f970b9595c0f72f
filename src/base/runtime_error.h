// The run-time error that controls, the serial port and the library classes raise to their callers.
#pragma once

#include <QString>

#include <stdexcept>

// A numbered run-time error with the source and description the caller's report shows.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(long number, QString description, QString source = {})
      : std::runtime_error(description.toStdString()),
        m_number(number),
        m_source(std::move(source)),
        m_description(std::move(description)) {}

  long number() const { return m_number; }
  const QString& source() const { return m_source; }
  const QString& description() const { return m_description; }

 private:
  long m_number;
  QString m_source;
  QString m_description;
};

// Error numbers of the runtime that the program tells apart.
namespace RuntimeErrors {
constexpr long kOverflow = 6;
constexpr long kDivisionByZero = 11;
constexpr long kDeviceUnavailable = 68;    // e.g. a printer or print file that cannot be opened
constexpr long kInvalidProcedureCall = 5;  // e.g. square root of a negative number
constexpr long kInvalidPropertyValue = 380;
constexpr long kPropertyIsReadOnly = 383;  // drop-down list given a text it does not hold
constexpr long kInvalidPortNumber = 8002;  // serial port that does not exist
constexpr long kPortAlreadyOpen = 8005;
constexpr long kPortOpenFailed = 8010;  // device present but could not be opened
constexpr long kPortNotOpen = 8018;     // operation needs an open port
constexpr long kReadFailed = 8020;
}  // namespace RuntimeErrors
