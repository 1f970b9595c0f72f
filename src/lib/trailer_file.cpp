// TrailerFile layout.
#include "lib/trailer_file.h"

#include <cstdint>

#include "lib/whole_file.h"
#include "platform/forms/runtime_error.h"

QByteArray joinTrailerFile(const QByteArray& payload, const QByteArray& trailer,
                           const QString& source) {
  if (trailer.size() > kMaxTrailerLength) {
    throw RuntimeError(kTrailerTooLongError,
                       QStringLiteral("The trailer of %1 bytes does not fit the file's length "
                                      "byte (at most 255 bytes); use a key pair of at most "
                                      "1024 bits.")
                           .arg(trailer.size()),
                       source);
  }
  QByteArray file;
  file.reserve(payload.size() + trailer.size() + 1);
  file.append(payload);
  file.append(trailer);
  file.append(static_cast<char>(trailer.size()));
  return file;
}

TrailerFileParts splitTrailerFile(const QByteArray& file, const QString& source) {
  if (file.isEmpty()) raiseFileError(FileErrors::kInputPastEndOfFile, source);
  const qsizetype trailerLength = static_cast<std::uint8_t>(file.back());
  const qsizetype payloadLength = file.size() - 1 - trailerLength;
  if (payloadLength < 0) raiseFileError(FileErrors::kInvalidFileFormat, source);
  return {file.left(payloadLength), file.mid(payloadLength, trailerLength)};
}
