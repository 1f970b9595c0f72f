/*
 * Turns a settings text such as "9600,e,7,2" into a settings record, or into no value when a part
 * does not fit. The text is split at commas, each part is trimmed and checked, and the record is
 * returned only after all four have passed, so a caller never gets a half-filled one.
 */
#include "platform/serial/serial_settings.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// The rates the Linux line driver can be set to.
constexpr std::array kBaudRates = {
    50,     75,     110,     134,     150,     200,     300,     600,     1200,    1800,
    2400,   4800,   9600,    19200,   38400,   57600,   115200,  230400,  460800,  500000,
    576000, 921600, 1000000, 1152000, 1500000, 2000000, 2500000, 3000000, 3500000, 4000000};

std::optional<SerialSettings::Parity> parityOf(const QString& text) {
  if (text.size() != 1) return std::nullopt;
  // A character outside Latin-1 becomes 0 here and ends in the default case.
  switch (text.at(0).toUpper().toLatin1()) {
    case 'N':
      return SerialSettings::Parity::None;
    case 'O':
      return SerialSettings::Parity::Odd;
    case 'E':
      return SerialSettings::Parity::Even;
    case 'M':
      return SerialSettings::Parity::Mark;
    case 'S':
      return SerialSettings::Parity::Space;
    default:
      return std::nullopt;
  }
}

std::optional<SerialSettings::StopBits> stopBitsOf(const QString& text) {
  if (text == QLatin1String("1")) return SerialSettings::StopBits::One;
  if (text == QLatin1String("1.5")) return SerialSettings::StopBits::OneAndHalf;
  if (text == QLatin1String("2")) return SerialSettings::StopBits::Two;
  return std::nullopt;
}

bool isDecimal(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
}

}  // namespace

std::optional<SerialSettings> parseSerialSettings(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  // Empty parts are kept by the split, so a trailing comma makes five parts and is refused.
  if (parts.size() != 4) return std::nullopt;
  const QString baud = parts[0].trimmed();
  const QString data = parts[2].trimmed();
  // The length limits come before toInt, so it cannot overflow: the highest listed rate, 4000000,
  // has seven digits. Signs and exponents, as in "-9600" or "1e5", fail isDecimal.
  if (!isDecimal(baud) || baud.size() > 7 || !isDecimal(data) || data.size() > 1) {
    return std::nullopt;
  }

  SerialSettings s;
  s.baudRate = baud.toInt();
  if (std::find(kBaudRates.begin(), kBaudRates.end(), s.baudRate) == kBaudRates.end()) {
    return std::nullopt;
  }
  const auto parity = parityOf(parts[1].trimmed());
  if (!parity) return std::nullopt;
  s.parity = *parity;
  s.dataBits = data.toInt();
  if (s.dataBits < 5 || s.dataBits > 8) return std::nullopt;
  const auto stop = stopBitsOf(parts[3].trimmed());
  if (!stop) return std::nullopt;
  s.stopBits = *stop;
  return s;
}
