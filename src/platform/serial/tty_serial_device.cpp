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

speed_t speedOf(int baud) {
  switch (baud) {
    case 50:
      return B50;
    case 75:
      return B75;
    case 110:
      return B110;
    case 134:
      return B134;
    case 150:
      return B150;
    case 200:
      return B200;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 1800:
      return B1800;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    case 460800:
      return B460800;
    case 500000:
      return B500000;
    case 576000:
      return B576000;
    case 921600:
      return B921600;
    case 1000000:
      return B1000000;
    case 1152000:
      return B1152000;
    case 1500000:
      return B1500000;
    case 2000000:
      return B2000000;
    case 2500000:
      return B2500000;
    case 3000000:
      return B3000000;
    case 3500000:
      return B3500000;
    case 4000000:
      return B4000000;
    default:
      return B0;
  }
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
