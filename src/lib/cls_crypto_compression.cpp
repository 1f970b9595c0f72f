// clsCryptoAPIandCompression: zlib compression of byte arrays, strings and files.
#include <QCoreApplication>

#include <zlib.h>

#include <new>

#include "lib/cls_crypto_api_and_compression.h"
#include "lib/compression_buffer.h"
#include "lib/whole_file.h"

namespace {

constexpr int kHeaderLength = 4;

QString source() { return QString::fromLatin1(kCryptoClassSource); }

Bytef* bytesOf(QByteArray& bytes) { return reinterpret_cast<Bytef*>(bytes.data()); }
const Bytef* bytesOf(const QByteArray& bytes) {
  return reinterpret_cast<const Bytef*>(bytes.constData());
}

// One zlib call into a zero-filled work buffer; the input becomes the bytes the call left.
// Z_MEM_ERROR, with the input unchanged, when the buffer cannot be had.
template <class ZlibCall>
qint32 runIntoWorkBuffer(QByteArray& bytes, qint64 bufferSize, ZlibCall call) {
  QByteArray work;
  try {
    work = QByteArray(static_cast<qsizetype>(bufferSize), '\0');
  } catch (const std::bad_alloc&) {
    return Z_MEM_ERROR;
  }
  uLongf destinationLength = static_cast<uLongf>(work.size());
  const int code = call(bytesOf(work), &destinationLength);
  work.truncate(static_cast<qsizetype>(destinationLength));
  bytes = work;
  return code;
}

}  // namespace

qint32 clsCryptoAPIandCompression::CompressByteArray(QByteArray& bytes, qint16 level) {
  const QByteArray input = bytes;
  ValueDecompressedSize(static_cast<qint32>(input.size()));
  const qint32 code =
      runIntoWorkBuffer(bytes, workBufferSize(input.size()), [&](Bytef* out, uLongf* outLength) {
        return compress2(out, outLength, bytesOf(input), static_cast<uLong>(input.size()), level);
      });
  ValueCompressedSize(static_cast<qint32>(bytes.size()));
  return code;
}

qint32 clsCryptoAPIandCompression::CompressString(QByteArray& text, qint16 level) {
  return CompressByteArray(text, level);
}

qint32 clsCryptoAPIandCompression::DecompressByteArray(QByteArray& bytes, qint32 uncompressedSize) {
  const QByteArray input = bytes;
  ValueDecompressedSize(uncompressedSize);
  ValueCompressedSize(static_cast<qint32>(input.size()));
  return runIntoWorkBuffer(
      bytes, workBufferSize(uncompressedSize), [&](Bytef* out, uLongf* outLength) {
        return uncompress(out, outLength, bytesOf(input), static_cast<uLong>(input.size()));
      });
}

qint32 clsCryptoAPIandCompression::DecompressString(QByteArray& text, qint32 uncompressedSize) {
  const qint32 code = DecompressByteArray(text, uncompressedSize);
  ValueCompressedSize(static_cast<qint32>(text.size()));
  return code;
}

qint32 clsCryptoAPIandCompression::CompressFile(const QString& sourcePath,
                                                const QString& destinationPath, qint16 level) {
  QByteArray bytes = readWholeFile(sourcePath, source());
  const auto length = static_cast<quint32>(bytes.size());
  const qint32 code = CompressByteArray(bytes, level);
  deleteFileIgnoringErrors(destinationPath);
  QByteArray file;
  file.reserve(kHeaderLength + bytes.size());
  for (int i = 0; i < kHeaderLength; ++i)
    file.append(static_cast<char>((length >> (8 * i)) & 0xFF));
  file.append(bytes);
  writeWholeFile(destinationPath, file, source());
  return code;
}

qint32 clsCryptoAPIandCompression::DecompressFile(const QString& sourcePath,
                                                  const QString& destinationPath) {
  const QByteArray file = readWholeFile(sourcePath, source(), kHeaderLength);
  quint32 header = 0;
  for (int i = 0; i < kHeaderLength; ++i) {
    header |= static_cast<quint32>(static_cast<quint8>(file[i])) << (8 * i);
  }
  const auto length = static_cast<qint32>(header);
  QByteArray bytes = file.mid(kHeaderLength);
  qint32 code = Z_DATA_ERROR;
  // A length no stream of this size can give is not believed: nothing is allocated or written.
  if (length < 0 || length > kLargestInflateRatio * bytes.size()) {
    ValueDecompressedSize(length);
    ValueCompressedSize(static_cast<qint32>(bytes.size()));
  } else {
    code = DecompressByteArray(bytes, length);
    deleteFileIgnoringErrors(destinationPath);
    writeWholeFile(destinationPath, bytes, source());
  }
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  return code;
}
