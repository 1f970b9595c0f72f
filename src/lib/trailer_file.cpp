// TrailerFile layout and the file operations that write and read it.
#include "lib/trailer_file.h"

#include <QFileInfo>

#include <cstdint>

#include "base/runtime_error.h"
#include "lib/whole_file.h"

namespace {

// Writes files made of a payload, a trailer and one byte with the trailer's length, and takes them
// apart again. The caller's function changes the payload in memory and shares the trailer by
// reference: encode must fill it before the parts are joined, while decode finds it filled. Both
// directions touch the destination only after that function has returned, so an error up to then
// leaves an old file as it was.
constexpr int kMaxTrailerLength = 255;

QByteArray joinTrailerFile(const QByteArray& payload, const QByteArray& trailer,
                           const QString& source) {
  if (trailer.size() > kMaxTrailerLength) {
    throw RuntimeError(RuntimeErrors::kInvalidProcedureCall,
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

}  // namespace

void writeTrailerFile(const QString& sourcePath, const QString& destinationPath,
                      QByteArray& trailer, const std::function<void(QByteArray&)>& encode,
                      const QString& source) {
  trailer.clear();
  QByteArray bytes = readWholeFile(sourcePath, source);
  encode(bytes);
  // Joined before the deletion below, because a trailer that is too long raises here.
  const QByteArray file = joinTrailerFile(bytes, trailer, source);
  deleteFileIgnoringErrors(destinationPath);
  writeWholeFile(destinationPath, file, source);
}

void readTrailerFile(const QString& sourcePath, const QString& destinationPath, QByteArray& trailer,
                     const std::function<void(QByteArray&)>& decode, const QString& source) {
  trailer.clear();
  const QByteArray file = readWholeFile(sourcePath, source);
  // Read as unsigned: a length of 140 would be -116 in a signed char.
  const qsizetype trailerLength = static_cast<std::uint8_t>(file.back());
  const qsizetype payloadLength = file.size() - 1 - trailerLength;
  // Zero is allowed and means an empty payload; a 4-byte file ending in 255 gives -252 and is
  // refused.
  if (payloadLength < 0) raiseFileError(FileErrors::kInvalidFileFormat, source);
  trailer = file.mid(payloadLength, trailerLength);
  QByteArray payload = file.left(payloadLength);
  decode(payload);
  const QFileInfo destination(destinationPath);
  if (destination.exists() && destination.size() > 0) deleteFileIgnoringErrors(destinationPath);
  writeWholeFile(destinationPath, payload, source);
}
