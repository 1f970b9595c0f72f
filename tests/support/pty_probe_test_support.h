// A pseudo-terminal linked as ports/com1 of a program folder; the test plays the probe unit on its
// master side, or leaves it silent.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

class PtyProbe {
 public:
  explicit PtyProbe(const QString& folder) {
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty failed: " << std::strerror(errno);
      return;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    QDir().mkpath(folder + QStringLiteral("/ports"));
    EXPECT_TRUE(QFile::link(m_slaveName, folder + QStringLiteral("/ports/com1")));
  }
  ~PtyProbe() {
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
  }
  PtyProbe(const PtyProbe&) = delete;
  PtyProbe& operator=(const PtyProbe&) = delete;

  // The device the link names, such as /dev/pts/3.
  const QString& slaveName() const { return m_slaveName; }
  // Whatever the program has sent, waiting up to waitMs for the first byte.
  QByteArray received(int waitMs = 5000) {
    QByteArray got;
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return got;
    char buf[256];
    for (ssize_t n; (n = ::read(m_master, buf, sizeof buf)) > 0;) got.append(buf, n);
    return got;
  }
  termios lineSettings() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(m_slave, &t), 0);
    return t;
  }

 private:
  int m_master = -1;
  int m_slave = -1;
  QString m_slaveName;
};
