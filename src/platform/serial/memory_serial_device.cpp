#include "platform/serial/memory_serial_device.h"

MemorySerialDevice::MemorySerialDevice(std::shared_ptr<MemorySerialLine> line, QString path)
    : m_line(std::move(line)), m_path(std::move(path)) {}

MemorySerialDevice::~MemorySerialDevice() { close(); }

SerialDevice::OpenResult MemorySerialDevice::open(const SerialSettings& settings, int handshaking) {
  m_line->openedPaths.append(m_path);
  if (!m_line->present) {
    m_error = QStringLiteral("no device at %1").arg(m_path);
    return OpenResult::NoDevice;
  }
  // A line held by another device counts as busy.
  if (m_line->openFails || m_line->open) {
    m_error = QStringLiteral("%1 is busy").arg(m_path);
    return OpenResult::Failed;
  }
  m_open = true;
  m_line->open = true;
  // configure refuses a closed device, so the open flags are set first and close takes them back
  // on refusal.
  if (!configure(settings, handshaking)) {
    close();
    return OpenResult::Failed;
  }
  return OpenResult::Ok;
}

bool MemorySerialDevice::configure(const SerialSettings& settings, int handshaking) {
  if (!m_open || m_line->refuseSettings) {
    m_error = QStringLiteral("settings refused");
    return false;
  }
  m_line->settings = settings;
  m_line->handshaking = handshaking;
  return true;
}

void MemorySerialDevice::close() {
  // A device that did not open the line must not clear the flag another device holds.
  if (!m_open) return;
  m_open = false;
  m_line->open = false;
}

SerialDevice::IoResult MemorySerialDevice::readAvailable(QByteArray& into) {
  // As on a tty, what arrived before the device went away is still read.
  if (!m_line->present && m_line->toControl.isEmpty()) {
    m_error = QStringLiteral("%1 was hung up").arg(m_path);
    return IoResult::Vanished;
  }
  into.append(std::exchange(m_line->toControl, {}));
  if (m_line->onRead) m_line->onRead();
  return IoResult::Ok;
}

SerialDevice::IoResult MemorySerialDevice::write(const QByteArray& bytes) {
  if (!m_line->present) {
    m_error = QStringLiteral("%1 was hung up").arg(m_path);
    return IoResult::Vanished;
  }
  if (m_line->stalled) {
    m_error = QStringLiteral("%1 takes no output").arg(m_path);
    return IoResult::Stalled;
  }
  m_line->fromControl.append(bytes);
  m_line->outputs.append(bytes);
  // Called after recording, so the far end can take the bytes and inject its answer at once.
  if (m_line->onWrite) m_line->onWrite(bytes);
  return IoResult::Ok;
}
