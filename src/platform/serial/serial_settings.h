// SerialSettings: the line settings of the serial control and the parser of its settings text.
#pragma once

#include <QString>

#include <optional>

// Baud rate, parity, data bits and stop bits as the settings text "115200,N,8,1" gives them.
struct SerialSettings {
  enum class Parity { None, Odd, Even, Mark, Space };
  enum class StopBits { One, OneAndHalf, Two };

  int baudRate = 9600;
  Parity parity = Parity::None;
  int dataBits = 8;
  StopBits stopBits = StopBits::One;

  bool operator==(const SerialSettings&) const = default;
};

// Parses "baud,parity,data bits,stop bits" (parity N, O, E, M or S in either case; data bits 5 to
// 8; stop bits 1, 1.5 or 2; blanks around each part are allowed). The baud rate must be one the
// line driver offers. Anything else gives no value.
std::optional<SerialSettings> parseSerialSettings(const QString& text);

// The four handshaking modes of the control: 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both.
constexpr int kHandshakeNone = 0;
constexpr int kHandshakeXonXoff = 1;
constexpr int kHandshakeRts = 2;
constexpr int kHandshakeRtsXonXoff = 3;
