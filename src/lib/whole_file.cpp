// Whole-file reads and writes.
#include "lib/whole_file.h"

#include <QFile>
#include <QFileInfo>

#include "base/runtime_error.h"
#include "platform/forms/whole_file_save.h"

// Reports file trouble as RuntimeError: the read and the write check their calls and hand a number
// to one raising function, which picks the text and throws. A number without a text of its own, 75
// among them, gets the path and access text. Deleting is the exception and reports nothing.
void raiseFileError(long number, const QString& source) {
  QString text;
  switch (number) {
    case FileErrors::kFileNotFound:
      text = QStringLiteral("File not found");
      break;
    case FileErrors::kInputPastEndOfFile:
      text = QStringLiteral("Input past end of file");
      break;
    case FileErrors::kInvalidFileFormat:
      text = QStringLiteral("Invalid file format");
      break;
    default:
      text = QStringLiteral("Path/File access error");
      break;
  }
  throw RuntimeError(number, text, source);
}

QByteArray readWholeFile(const QString& path, const QString& source, qint64 minimumLength) {
  const QFileInfo info(path);
  // A folder counts as a missing file and raises 53, not 75.
  if (!info.exists() || info.isDir()) raiseFileError(FileErrors::kFileNotFound, source);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) raiseFileError(FileErrors::kPathFileAccessError, source);
  QByteArray bytes = file.readAll();
  // readAll has no failure result of its own, so without this check a read cut short would pass as
  // the whole file.
  if (file.error() != QFileDevice::NoError) {
    raiseFileError(FileErrors::kPathFileAccessError, source);
  }
  if (bytes.size() < minimumLength) raiseFileError(FileErrors::kInputPastEndOfFile, source);
  return bytes;
}

void deleteFileIgnoringErrors(const QString& path) { QFile::remove(path); }

void writeWholeFile(const QString& path, const QByteArray& bytes, const QString& source) {
  WholeFileSave file(path, true);
  // The chain stops at the first failure, so the commit runs only after open and write have both
  // succeeded.
  if (!file.open() || !file.write(bytes) || !file.commit()) {
    raiseFileError(FileErrors::kPathFileAccessError, source);
  }
}
