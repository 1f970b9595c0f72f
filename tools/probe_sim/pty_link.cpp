/*
 * Creates a raw pseudo-terminal, publishes its slave end under a symbolic link and takes both down
 * again. Both descriptors stay open between open and close, so the line settings can be read and
 * the input queue flushed through the slave end. Failures after the pty exists run through close,
 * which also serves the destructor.
 */
#include "pty_link.h"

#include "platform/serial/tty_serial_device.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {
// The same rate twice, as termios code and as plain number; change both together.
constexpr speed_t kOpeningRate = B115200;
constexpr int kOpeningBaud = 115200;
}  // namespace

PtyLink::~PtyLink() { close(); }

bool PtyLink::open(const QString& linkPath, QString& error) {
  char name[256] = {};
  if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
    error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(strerror(errno));
    return false;
  }
  m_slaveName = QString::fromLocal8Bit(name);
  // Bytes must pass unchanged in both directions: no echo, no line editing, no translation.
  termios tio{};
  ::tcgetattr(m_slave, &tio);
  ::cfmakeraw(&tio);
  ::cfsetspeed(&tio, kOpeningRate);
  ::tcsetattr(m_slave, TCSANOW, &tio);
  ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
  ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
  ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);

  const QFileInfo link(linkPath);
  if (!QDir().mkpath(link.absolutePath())) {
    error = QStringLiteral("cannot create the folder %1").arg(link.absolutePath());
    close();
    return false;
  }
  const QByteArray path = QFile::encodeName(link.absoluteFilePath());
  struct stat st {};
  // lstat examines the link itself, so a dangling link is found and replaced, while a regular file
  // or folder is refused.
  if (::lstat(path.constData(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      error = QStringLiteral("%1 exists and is not a link").arg(linkPath);
      close();
      return false;
    }
    ::unlink(path.constData());
  }
  if (::symlink(name, path.constData()) != 0) {
    error = QStringLiteral("cannot link %1: %2").arg(linkPath, strerror(errno));
    close();
    return false;
  }
  // Set only once the link exists, so close after an earlier failure leaves the path alone. The
  // absolute form still holds if the working directory changes.
  m_linkPath = link.absoluteFilePath();
  return true;
}

void PtyLink::close() {
  if (!m_linkPath.isEmpty()) {
    // Leave a link that another simulator has taken over since.
    const QByteArray path = QFile::encodeName(m_linkPath);
    char target[256] = {};
    // readlink adds no terminator, so the returned length bounds the comparison.
    const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
    if (n > 0 && QString::fromLocal8Bit(target, n) == m_slaveName) ::unlink(path.constData());
    m_linkPath.clear();
  }
  if (m_master >= 0) ::close(m_master);
  if (m_slave >= 0) ::close(m_slave);
  // Resetting to -1 makes a second close harmless, such as the destructor's after an explicit one.
  m_master = m_slave = -1;
}

int PtyLink::lineRate() const {
  // Both ends of a pty share one termios, so this descriptor sees the speed set through the
  // program's own.
  const int baud = m_slave >= 0 ? ttyBaudRate(m_slave) : 0;
  return baud > 0 ? baud : kOpeningBaud;
}

void PtyLink::dropUnread() {
  // What the master wrote waits in the slave's input queue, hence the input flush on this end.
  if (m_slave >= 0) ::tcflush(m_slave, TCIFLUSH);
}

void PtyLink::allowReopen() {
  if (m_slave >= 0) ::ioctl(m_slave, TIOCNXCL);
}
