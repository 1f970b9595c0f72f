#include "platform/serial/tty_serial_device.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// How long an output may wait for room in the driver before it counts as stalled.
constexpr int kWriteWaitMs = 1000;

// The line rates the driver offers.
constexpr struct {
  int baud;
  speed_t speed;
} kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

speed_t speedOf(int baud) {
  for (const auto& s : kSpeeds)
    if (s.baud == baud) return s.speed;
  return B0;
}

tcflag_t sizeOf(int dataBits) {
  switch (dataBits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

bool isGoneErrno(int e) { return e == EIO || e == ENXIO || e == ENODEV || e == EPIPE; }

}  // namespace

int ttyBaudRate(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return 0;
  const speed_t speed = ::cfgetospeed(&t);
  for (const auto& s : kSpeeds)
    if (s.speed == speed) return s.baud;
  return 0;
}

TtySerialDevice::TtySerialDevice(QString path) : m_path(std::move(path)) {}

TtySerialDevice::~TtySerialDevice() { close(); }

void TtySerialDevice::setErrno(const char* what) {
  m_error = QStringLiteral("%1 %2: %3")
                .arg(QLatin1String(what), m_path, QString::fromLocal8Bit(std::strerror(errno)));
}

SerialDevice::OpenResult TtySerialDevice::open(const SerialSettings& settings, int handshaking) {
  if (isOpen()) return OpenResult::Failed;
  const QByteArray path = QFile::encodeName(m_path);
  const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    setErrno("open");
    // EIO: the node is there but nothing answers behind it, as a /dev/ttyS slot without a UART.
    return (e == ENOENT || e == ENOTDIR || e == ENODEV || e == ENXIO || e == EIO)
               ? OpenResult::NoDevice
               : OpenResult::Failed;
  }
  if (!::isatty(fd)) {
    m_error = QStringLiteral("%1 is not a serial device").arg(m_path);
    ::close(fd);
    return OpenResult::Failed;
  }
  // Root passes TIOCEXCL, so the advisory lock is what keeps two programs apart there.
  if (::ioctl(fd, TIOCEXCL) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    setErrno("lock");
    ::close(fd);
    return OpenResult::Failed;
  }
  m_fd = fd;
  if (!configure(settings, handshaking)) {
    close();  // also gives up the exclusive flag, or the line stays busy for everyone
    return OpenResult::Failed;
  }
  ::tcflush(m_fd, TCIOFLUSH);
  return OpenResult::Ok;
}

bool TtySerialDevice::configure(const SerialSettings& settings, int handshaking) {
  if (!isOpen()) return false;
  termios t{};
  if (::tcgetattr(m_fd, &t) != 0) {
    setErrno("tcgetattr");
    return false;
  }
  const speed_t speed = speedOf(settings.baudRate);
  if (speed == B0) {
    m_error = QStringLiteral("%1 baud is not available").arg(settings.baudRate);
    return false;
  }
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD | sizeOf(settings.dataBits);
  switch (settings.parity) {
    case SerialSettings::Parity::None:
      break;
    case SerialSettings::Parity::Odd:
      t.c_cflag |= PARENB | PARODD;
      break;
    case SerialSettings::Parity::Even:
      t.c_cflag |= PARENB;
      break;
    case SerialSettings::Parity::Mark:
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case SerialSettings::Parity::Space:
      t.c_cflag |= PARENB | CMSPAR;
      break;
  }
  // A UART sends 1.5 stop bits for 5-bit words when asked for two.
  if (settings.stopBits != SerialSettings::StopBits::One) t.c_cflag |= CSTOPB;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (handshaking == kHandshakeXonXoff || handshaking == kHandshakeRtsXonXoff) {
    t.c_iflag |= IXON | IXOFF;
  }
  if (handshaking == kHandshakeRts || handshaking == kHandshakeRtsXonXoff) t.c_cflag |= CRTSCTS;
  // With O_NONBLOCK an empty driver buffer reads as EAGAIN, and a hung-up line as 0.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(m_fd, TCSANOW, &t) != 0) {
    setErrno("tcsetattr");
    return false;
  }
  return true;
}

void TtySerialDevice::close() {
  if (m_fd < 0) return;
  // The exclusive flag belongs to the tty, not the descriptor: clear it so a later open works
  // while something else (a simulator, say) still holds the line.
  ::ioctl(m_fd, TIOCNXCL);
  ::close(m_fd);  // drops the lock with the descriptor
  m_fd = -1;
}

SerialDevice::IoResult TtySerialDevice::readAvailable(QByteArray& into) {
  if (!isOpen()) return IoResult::Vanished;
  char buf[4096];
  bool gotAny = false;
  for (;;) {
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, n);
      gotAny = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return IoResult::Ok;
    if (n == 0) {
      m_error = QStringLiteral("%1 was hung up").arg(m_path);
    } else {
      setErrno("read");
    }
    // Bytes that came before the line went away are still delivered; the next read reports it.
    return gotAny ? IoResult::Ok : IoResult::Vanished;
  }
}

SerialDevice::IoResult TtySerialDevice::write(const QByteArray& bytes) {
  if (!isOpen()) return IoResult::Vanished;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{m_fd, POLLOUT, 0};
      const int r = ::poll(&p, 1, kWriteWaitMs);
      if (r == 0) {
        m_error = QStringLiteral("%1 takes no output").arg(m_path);
        return IoResult::Stalled;
      }
      if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        m_error = QStringLiteral("%1 was hung up").arg(m_path);
        return IoResult::Vanished;
      }
      continue;
    }
    const int e = errno;
    setErrno("write");
    return (n == 0 || isGoneErrno(e)) ? IoResult::Vanished : IoResult::Stalled;
  }
  return IoResult::Ok;
}
