/*
 * Serial control logic on top of a device object that a factory builds when the port opens. The
 * setters check first and store last, so a raised error leaves the old value in place. m_device is
 * set only after a successful open and is dropped on close or loss. Output goes straight to the
 * device, while reads first pull everything it holds into m_inBuffer and then serve from there.
 */
#include "platform/serial/ms_comm.h"

#include "base/runtime_error.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/serial_settings.h"
#include "platform/serial/tty_serial_device.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr short kMaxPort = 20;
const QString kSource = QStringLiteral("MSComm");

[[noreturn]] void raise(long number, const QString& description) {
  throw RuntimeError(number, description, kSource);
}

[[noreturn]] void raiseInvalidValue() {
  raise(RuntimeErrors::kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

[[noreturn]] void raiseInvalidPort() {
  raise(RuntimeErrors::kInvalidPortNumber, QStringLiteral("Invalid Port Number"));
}

}  // namespace

MSComm::MSComm()
    : m_factory([](const QString& path) { return std::make_unique<TtySerialDevice>(path); }) {
  // applicationDirPath() needs an application object, so a control built without one falls back to
  // the current directory.
  m_programFolder =
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

MSComm::~MSComm() {
  if (m_device) m_device->close();
}

void MSComm::setCommPort(short port) {
  if (port < 1 || port > kMaxPort) raiseInvalidPort();
  if (PortOpen()) raise(RuntimeErrors::kPortAlreadyOpen, QStringLiteral("Port already open"));
  m_port = port;
}

// m_settings only ever holds text that has parsed, which is why the other methods dereference the
// parse result unchecked. On a closed port the text is just stored and reaches the device at the
// next open.
void MSComm::setSettings(const QString& settings) {
  const auto parsed = parseSerialSettings(settings);
  if (!parsed) raiseInvalidValue();
  if (PortOpen() && !m_device->configure(*parsed, m_handshaking)) {
    m_device->configure(*parseSerialSettings(m_settings), m_handshaking);
    raiseInvalidValue();
  }
  m_settings = settings;
}

void MSComm::setHandshaking(int mode) {
  if (mode < kHandshakeNone || mode > kHandshakeRtsXonXoff) raiseInvalidValue();
  if (PortOpen() && !m_device->configure(*parseSerialSettings(m_settings), mode)) {
    // m_handshaking still holds the previous mode here, because the assignment comes last.
    m_device->configure(*parseSerialSettings(m_settings), m_handshaking);
    raiseInvalidValue();
  }
  m_handshaking = mode;
}

void MSComm::setInputLen(int len) {
  if (len < 0) raiseInvalidValue();
  m_inputLen = len;
}

bool MSComm::PortOpen() const { return m_device && m_device->isOpen(); }

void MSComm::setPortOpen(bool open) {
  if (!open) {
    if (m_device) m_device->close();
    m_device.reset();
    // Unread bytes go with the port: a later read raises 8018 instead of returning leftovers.
    m_inBuffer.clear();
    return;
  }
  if (PortOpen()) raise(RuntimeErrors::kPortAlreadyOpen, QStringLiteral("Port already open"));
  if (m_port < 1 || m_port > kMaxPort) raiseInvalidPort();

  // The device stays local until it has opened, so a raise below destroys it and PortOpen()
  // remains false.
  std::unique_ptr<SerialDevice> device = m_factory(devicePath(m_port));
  if (!device) raiseInvalidPort();
  switch (device->open(*parseSerialSettings(m_settings), m_handshaking)) {
    case SerialDevice::OpenResult::Ok:
      break;
    case SerialDevice::OpenResult::NoDevice:
      raiseInvalidPort();
    case SerialDevice::OpenResult::Failed:
      raise(RuntimeErrors::kPortOpenFailed,
            QStringLiteral("The port could not be opened (%1)").arg(device->errorString()));
  }
  m_inBuffer.clear();
  m_device = std::move(device);
}

void MSComm::requireOpen() const {
  if (!PortOpen()) {
    raise(RuntimeErrors::kPortNotOpen,
          QStringLiteral("Operation valid only when the port is open"));
  }
}

void MSComm::lostDevice(const QString& what) {
  // The reason must be copied first, since setPortOpen(false) destroys the device that holds it.
  const QString reason = m_device->errorString();
  setPortOpen(false);
  raise(RuntimeErrors::kReadFailed, QStringLiteral("%1 (%2)").arg(what, reason));
}

void MSComm::Output(const QByteArray& bytes) {
  requireOpen();
  switch (m_device->write(bytes)) {
    case SerialDevice::IoResult::Ok:
      return;
    case SerialDevice::IoResult::Vanished:
      lostDevice(QStringLiteral("Error writing comm device"));
    case SerialDevice::IoResult::Stalled:
      // A stall shares number 8020 with a lost device, but the port stays open and the caller may
      // try again.
      raise(RuntimeErrors::kReadFailed,
            QStringLiteral("Error writing comm device (%1)").arg(m_device->errorString()));
  }
}

void MSComm::Output(const QString& text) { Output(text.toLatin1()); }

void MSComm::pull() {
  requireOpen();
  // Bytes taken before the device went away are handed out first; the loss shows on the next read.
  if (m_device->readAvailable(m_inBuffer) == SerialDevice::IoResult::Vanished &&
      m_inBuffer.isEmpty()) {
    lostDevice(QStringLiteral("Error reading comm device"));
  }
}

QByteArray MSComm::InputBytes() {
  pull();
  // Without a limit the whole buffer is handed over and left empty. With InputLen 2 and "abcde"
  // buffered, the call returns "ab" and keeps "cde".
  if (m_inputLen == 0 || m_inputLen >= m_inBuffer.size()) return std::exchange(m_inBuffer, {});
  QByteArray head = m_inBuffer.left(m_inputLen);
  m_inBuffer.remove(0, m_inputLen);
  return head;
}

QString MSComm::Input() { return QString::fromLatin1(InputBytes()); }

int MSComm::InBufferCount() {
  pull();
  return int(m_inBuffer.size());
}

QString MSComm::devicePath(short port) const {
  QString link = QDir(m_programFolder).filePath(QStringLiteral("ports/com%1").arg(port));
  // A dangling link is a port whose device is unplugged, not a reason to try another device.
  const QFileInfo info(link);
  // exists() follows the link and is false for a dangling one, so isSymLink() has to be asked as
  // well.
  if (info.exists() || info.isSymLink()) return link;
  return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString MSComm::deviceName(short port) const {
  QString path = devicePath(port);
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  return QStringLiteral("%1 through %2")
      .arg(info.symLinkTarget(), QDir(m_programFolder).relativeFilePath(path));
}

// Takes effect at the next open; a factory that returns null makes that open raise 8002.
void MSComm::setDeviceFactory(DeviceFactory factory) { m_factory = std::move(factory); }
