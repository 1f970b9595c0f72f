// Whole-file writes over QSaveFile.
#include "platform/forms/whole_file_save.h"

#include <unistd.h>

WholeFileSave::WholeFileSave(const QString& path, bool directWriteFallback) : m_file(path) {
  m_file.setDirectWriteFallback(directWriteFallback);
}

// Unbuffered: QSaveFile::commit does not see a failure of its own buffer's last write.
bool WholeFileSave::open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

bool WholeFileSave::write(QByteArrayView bytes) {
  if (!m_failed && m_file.write(bytes.data(), bytes.size()) != bytes.size()) m_failed = true;
  return !m_failed;
}

bool WholeFileSave::commit() {
  // QSaveFile does not check its sync to disk either, where a full disk may show only now.
  if (!m_failed && m_file.isOpen() && ::fsync(m_file.handle()) == 0) return m_file.commit();
  cancel();
  return false;
}

void WholeFileSave::cancel() {
  if (!m_file.isOpen()) return;
  m_file.cancelWriting();
  m_file.commit();  // after cancelWriting this drops the new file at once
}
