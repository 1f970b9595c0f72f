// TtySerialDevice: a serial device on a Linux tty (a UART, a USB adapter or a pseudo-terminal).
#pragma once

#include "platform/serial/serial_device.h"

// The output line rate in baud that the tty behind fd is set to; 0 when it cannot be told.
int ttyBaudRate(int fd);

// A tty opened non-blocking and set up with termios. Reads take what the driver holds at the
// moment of the call; a hung-up line (pty master closed, adapter unplugged) reads as Vanished.
// The device is locked exclusively (TIOCEXCL and flock), so a second user finds it busy.
//
// It reads the tty itself rather than through QSerialPort: the program takes its input when it
// asks for it (InBufferCount, Input), while QSerialPort reads the line only inside the event loop;
// and on a pseudo-terminal whose master had closed, QSerialPort's read notifier raised tens of
// thousands of ReadError signals within a few milliseconds instead of reporting the line gone once.
class TtySerialDevice : public SerialDevice {
 public:
  explicit TtySerialDevice(QString path);
  ~TtySerialDevice() override;

  OpenResult open(const SerialSettings& settings, int handshaking) override;
  bool configure(const SerialSettings& settings, int handshaking) override;
  void close() override;
  bool isOpen() const override { return m_fd >= 0; }
  IoResult readAvailable(QByteArray& into) override;
  IoResult write(const QByteArray& bytes) override;
  QString errorString() const override { return m_error; }

 private:
  void setErrno(const char* what);

  QString m_path;
  int m_fd = -1;
  QString m_error;
};
