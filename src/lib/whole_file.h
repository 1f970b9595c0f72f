// Whole-file reads and writes for the cryptography and compression class, failing with the
// runtime's file errors.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileErrors {
constexpr long kFileNotFound = 53;
constexpr long kInputPastEndOfFile = 62;  // an empty source, or one too short for its header
constexpr long kPathFileAccessError = 75;
constexpr long kInvalidFileFormat = 321;  // not the layout the operation reads
}  // namespace FileErrors

// Raises RuntimeError with a file error number and its text.
[[noreturn]] void raiseFileError(long number, const QString& source);

// The file's bytes; raises 53 when it is missing, 75 when it cannot be read, and 62 when it is
// empty (or shorter than minimumLength).
QByteArray readWholeFile(const QString& path, const QString& source, qint64 minimumLength = 1);
// Deletes the file; any failure (such as a missing file) is ignored.
void deleteFileIgnoringErrors(const QString& path);
// Writes the file whole; raises 75 when it cannot be written. A failed write leaves no partial
// file behind.
void writeWholeFile(const QString& path, const QByteArray& bytes, const QString& source);
