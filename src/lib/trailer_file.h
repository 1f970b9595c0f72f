// TrailerFile: a payload, a trailer of at most 255 bytes, and the trailer's length in one byte.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Writes the TrailerFile of a source file. `trailer` is emptied, the whole source is read, and
// `encode` turns its bytes into the payload (filling `trailer` on the way); then the destination
// is deleted and written. A trailer longer than 255 bytes raises error 5 before the destination
// is touched. File errors are raised as readWholeFile and writeWholeFile raise them.
void writeTrailerFile(const QString& sourcePath, const QString& destinationPath,
                      QByteArray& trailer, const std::function<void(QByteArray&)>& encode,
                      const QString& source);

// Reads a TrailerFile. `trailer` is emptied, the whole source is read, its trailer goes into
// `trailer`, and `decode` turns the payload into the destination's bytes; then a non-empty
// destination is deleted and the destination written. An empty source raises 62 and one whose
// last byte counts more bytes than stand before it raises 321; like a raise out of `decode`,
// both leave the destination untouched.
void readTrailerFile(const QString& sourcePath, const QString& destinationPath, QByteArray& trailer,
                     const std::function<void(QByteArray&)>& decode, const QString& source);
