// SingleInstanceLock: one running instance per deliverable, through a lock file.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A lock file named after the deliverable in the user's runtime folder. While one process holds
// it, tryLock of every other lock on the same name fails; the lock of a process that died is
// taken over. The lock is released when the object goes.
class SingleInstanceLock {
 public:
  // `folder` replaces the runtime folder (tests use a temporary one).
  explicit SingleInstanceLock(const QString& name, const QString& folder = {});
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this object now holds the lock (or held it already).
  bool tryLock();
  void unlock();
  bool isLocked() const;
  QString filePath() const { return m_path; }

 private:
  QString m_path;
  std::unique_ptr<QLockFile> m_lock;
};
