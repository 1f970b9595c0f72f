// The pseudo-terminal the simulator plays the probe on, and the link that names it.
#pragma once

#include <QString>

// A raw pseudo-terminal pair; the simulator talks on the master side, the program opens the
// slave through a symbolic link (such as ports/com1).
class PtyLink {
 public:
  PtyLink() = default;
  ~PtyLink();
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  // Opens the pty in raw mode and links linkPath to its slave; replaces a stale link and creates
  // missing folders. On failure returns false with a message in error.
  bool open(const QString& linkPath, QString& error);
  // Removes the link if it still names this pty, and closes the pty.
  void close();

  int masterFd() const { return m_master; }
  int slaveFd() const { return m_slave; }
  const QString& slaveName() const { return m_slaveName; }

  // The line rate in baud the program has set the port to, read now; the rate the pty was opened
  // with (115200) when it cannot be told.
  int lineRate() const;

  // Drops what was sent but not yet read by the program.
  void dropUnread();
  // Lets the program open the port again even if its last user left it exclusive: the
  // simulator keeps the pty open, so the exclusive mark would otherwise outlive that user.
  void allowReopen();

 private:
  int m_master = -1;
  int m_slave = -1;
  QString m_slaveName;
  QString m_linkPath;
};
