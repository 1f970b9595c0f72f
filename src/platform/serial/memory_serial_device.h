// MemorySerialDevice: an in-memory serial device whose far end a test plays.
#pragma once

#include "platform/serial/serial_device.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// The far end of an in-memory line and what the control did with it. Shared between the test and
// every device the control's factory makes.
struct MemorySerialLine {
  // Bytes the far end sends; the control reads them.
  void inject(const QByteArray& bytes) { toControl.append(bytes); }
  // Bytes the control has sent, taken off the line.
  QByteArray takeWritten() { return std::exchange(fromControl, {}); }
  // The device disappears: reads and writes fail from now on, and it cannot be opened.
  void vanish() { present = false; }

  bool present = true;          // false: opening finds no device
  bool openFails = false;       // true: the device is there but refuses to open
  bool refuseSettings = false;  // true: every settings change fails
  bool stalled = false;         // true: output is not accepted
  bool open = false;
  SerialSettings settings;
  int handshaking = 0;
  QStringList openedPaths;
  QByteArray toControl;
  QByteArray fromControl;
  QList<QByteArray> outputs;  // every output the control made, as it made it
  // Called after each output, so that the far end can answer what it has received.
  std::function<void(const QByteArray& bytes)> onWrite;
  // Called after each read that took the far end's bytes.
  std::function<void()> onRead;
};

// A serial device on a MemorySerialLine.
class MemorySerialDevice : public SerialDevice {
 public:
  MemorySerialDevice(std::shared_ptr<MemorySerialLine> line, QString path);
  ~MemorySerialDevice() override;

  OpenResult open(const SerialSettings& settings, int handshaking) override;
  bool configure(const SerialSettings& settings, int handshaking) override;
  void close() override;
  bool isOpen() const override { return m_open; }
  IoResult readAvailable(QByteArray& into) override;
  IoResult write(const QByteArray& bytes) override;
  QString errorString() const override { return m_error; }

 private:
  std::shared_ptr<MemorySerialLine> m_line;
  QString m_path;
  bool m_open = false;
  QString m_error;
};
