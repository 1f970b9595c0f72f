// clsCryptoAPIandCompression: zlib compression of byte arrays, strings and files.
#include <QCoreApplication>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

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

// uncompress into a buffer of `limit` bytes, with uncompress's codes, but in steps: memory is
// taken for the output as it comes, not for the size the caller expects. `out` gets the bytes
// the stream gave, up to the limit. The input is let go before the output is joined, so that a
// caller who hands over the only reference does not hold both at once.
qint32 inflateUpTo(QByteArray input, qint64 limit, QByteArray& out) {
  if (limit <= 0) {  // nothing to allocate: zlib's own answer for an empty buffer
    Bytef none = 0;
    uLongf length = 0;
    const int code =
        uncompress(&none, &length, bytesOf(std::as_const(input)), static_cast<uLong>(input.size()));
    out.clear();
    return code;
  }
  constexpr qint64 kPiece = qint64{256} * 1024;
  z_stream stream{};
  int code = inflateInit(&stream);
  if (code != Z_OK) return code;
  std::vector<QByteArray> pieces;
  qint64 given = 0;  // output room handed to zlib so far
  qint64 inputLeft = input.size();
  stream.next_in = const_cast<Bytef*>(bytesOf(std::as_const(input)));
  try {
    do {
      if (stream.avail_out == 0 && given < limit) {
        const qint64 room = std::min(kPiece, limit - given);
        pieces.emplace_back(static_cast<qsizetype>(room), Qt::Uninitialized);
        stream.next_out = bytesOf(pieces.back());
        stream.avail_out = static_cast<uInt>(room);
        given += room;
      }
      if (stream.avail_in == 0) {
        const qint64 step = std::min<qint64>(inputLeft, std::numeric_limits<uInt>::max());
        stream.avail_in = static_cast<uInt>(step);
        inputLeft -= step;
      }
      code = inflate(&stream, Z_NO_FLUSH);
    } while (code == Z_OK);
  } catch (const std::bad_alloc&) {
    inflateEnd(&stream);
    out = input;
    return Z_MEM_ERROR;
  }
  input = QByteArray();
  // Z_BUF_ERROR with room left means the input ended before the stream did.
  const bool roomLeft = stream.avail_out > 0 || given < limit;
  if (!pieces.empty()) pieces.back().truncate(pieces.back().size() - stream.avail_out);
  const auto total = static_cast<qsizetype>(stream.total_out);
  inflateEnd(&stream);

  QByteArray joined;
  try {
    joined = QByteArray(total, Qt::Uninitialized);
  } catch (const std::bad_alloc&) {
    return Z_MEM_ERROR;
  }
  qsizetype at = 0;
  for (QByteArray& piece : pieces) {
    std::memcpy(joined.data() + at, piece.constData(), static_cast<std::size_t>(piece.size()));
    at += piece.size();
    piece = QByteArray();
  }
  out = joined;
  if (code == Z_STREAM_END) return Z_OK;
  if (code == Z_NEED_DICT || (code == Z_BUF_ERROR && roomLeft)) return Z_DATA_ERROR;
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
  ValueDecompressedSize(uncompressedSize);
  ValueCompressedSize(static_cast<qint32>(bytes.size()));
  return inflateUpTo(std::exchange(bytes, QByteArray()), workBufferSize(uncompressedSize), bytes);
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
  QByteArray file = readWholeFile(sourcePath, source(), kHeaderLength);
  quint32 header = 0;
  for (int i = 0; i < kHeaderLength; ++i) {
    header |= static_cast<quint32>(static_cast<quint8>(file[i])) << (8 * i);
  }
  const auto length = static_cast<qint32>(header);
  file.remove(0, kHeaderLength);  // in place: the stream is not copied
  QByteArray bytes = std::move(file);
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
