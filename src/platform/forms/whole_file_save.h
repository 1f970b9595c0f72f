// Writing a file so that it takes its place whole or not at all.
#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// The new content is written into a file beside the final one and renamed over it once it is
// whole on disk; until then, and after any failure, the old file (or none) stays as it was.
// Unlike QSaveFile alone, a write that the disk refuses is never reported as a success.
class WholeFileSave {
 public:
  // With directWriteFallback, a file in a folder that cannot take a new file is written in place.
  explicit WholeFileSave(const QString& path, bool directWriteFallback = false);

  // False when the new file cannot be made.
  bool open();
  // False when the bytes were not all written; later writes and the commit then fail too.
  bool write(QByteArrayView bytes);
  // Puts the new file in place; false, leaving the old one, when it could not be made whole.
  bool commit();
  // Drops the new file (as when the object goes without a commit).
  void cancel();
  // Why the file could not be made or put in place, as the system said it.
  QString errorString() const { return m_file.errorString(); }

 private:
  QSaveFile m_file;
  bool m_failed = false;
};
