// SerialDevice: the device behind the serial control (a tty, or an in-memory line in tests).
#pragma once

#include "platform/serial/serial_settings.h"

#include <QByteArray>
#include <QString>

// One serial device at a fixed path, opened and closed by the serial control.
class SerialDevice {
 public:
  enum class OpenResult {
    Ok,
    NoDevice,  // nothing at the path: the port does not exist
    Failed,    // the device is there but cannot be used (busy, permission, not a serial line)
  };
  enum class IoResult {
    Ok,
    Vanished,  // the device is gone (hung up, unplugged); it must be closed
    Stalled,   // the output could not be sent in time; the device stays usable
  };

  virtual ~SerialDevice() = default;

  virtual OpenResult open(const SerialSettings& settings, int handshaking) = 0;
  // Applies new line settings to the open device; false leaves it as it was.
  virtual bool configure(const SerialSettings& settings, int handshaking) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Appends everything received so far to `into`, without waiting.
  virtual IoResult readAvailable(QByteArray& into) = 0;
  virtual IoResult write(const QByteArray& bytes) = 0;
  // What went wrong in the last failed call, for error descriptions.
  virtual QString errorString() const = 0;
};
