#include "platform/system/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// Only letters, digits, '.', '-' and '_' reach the file name.
QString safeFileName(const QString& name) {
  QString safe;
  for (const QChar c : name) {
    const bool plain =
        (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'.' || c == u'-' || c == u'_';
    safe += plain ? c : QChar(u'_');
  }
  if (safe.isEmpty() || safe.startsWith(u'.')) safe.prepend(u'_');
  return safe;
}

QString runtimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const QString& name, const QString& folder)
    : m_path(QDir(folder.isEmpty() ? runtimeFolder() : folder)
                 .filePath(safeFileName(name) + QStringLiteral(".lock"))),
      m_lock(std::make_unique<QLockFile>(m_path)) {
  // A running program keeps its lock however long it runs; only a dead owner makes it stale.
  m_lock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock() {
  if (m_lock->isLocked()) return true;
  return m_lock->tryLock(0);
}

void SingleInstanceLock::unlock() { m_lock->unlock(); }

bool SingleInstanceLock::isLocked() const { return m_lock->isLocked(); }
