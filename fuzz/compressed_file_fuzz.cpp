// Fuzz target: a file read as a CompressedFile (the uncompressed length, then a zlib stream).
//   Input: the file's bytes.
//   Checks: no crash; a file that is refused (too short, or a length no stream of its size can
//   give) leaves the destination as it was; otherwise the code and the bytes written are those
//   of one zlib uncompress into the work buffer, and the two sizes are the header's length and
//   the stream's; compressing the input and decompressing it gives it back.
#include "base/runtime_error.h"
#include "fuzz/fuzz_check.h"
#include "lib/cls_crypto_api_and_compression.h"
#include "lib/compression_buffer.h"

#include <zlib.h>

namespace {

constexpr qint64 kLargestReference =
    qint64{4} * 1024 * 1024;  // work buffers the check itself makes

qint32 littleEndianLength(const QByteArray& file) {
  quint32 n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<quint32>(static_cast<quint8>(file[i])) << (8 * i);
  return static_cast<qint32>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file = fuzz::bytesOf(data, size);
  const fuzz::ReadFiles files(file);

  clsCryptoAPIandCompression zip;
  qint32 code = 0;
  try {
    code = zip.DecompressFile(files.source, files.destination);
  } catch (const RuntimeError&) {
    FUZZ_CHECK(file.size() < 4);
    FUZZ_CHECK(files.destinationUntouched());
    return 0;
  }
  const qint32 length = littleEndianLength(file);
  const QByteArray stream = file.mid(4);
  FUZZ_CHECK(zip.ValueDecompressedSize() == length);
  FUZZ_CHECK(zip.ValueCompressedSize() == stream.size());
  if (length < 0 || length > kLargestInflateRatio * stream.size()) {
    FUZZ_CHECK(code == Z_DATA_ERROR);
    FUZZ_CHECK(files.destinationUntouched());
  } else if (workBufferSize(length) <= kLargestReference) {
    QByteArray expected(static_cast<qsizetype>(workBufferSize(length)), '\0');
    uLongf expectedLength = static_cast<uLongf>(expected.size());
    const int expectedCode = uncompress(reinterpret_cast<Bytef*>(expected.data()), &expectedLength,
                                        reinterpret_cast<const Bytef*>(stream.constData()),
                                        static_cast<uLong>(stream.size()));
    expected.truncate(static_cast<qsizetype>(expectedLength));
    FUZZ_CHECK(code == expectedCode);
    FUZZ_CHECK(files.destinationBytes() == expected);
  } else {
    FUZZ_CHECK(code == Z_OK || code == Z_DATA_ERROR || code == Z_BUF_ERROR);
  }

  QByteArray bytes = file;
  FUZZ_CHECK(zip.CompressByteArray(bytes, static_cast<qint16>(size % 11) - 1) == Z_OK);
  FUZZ_CHECK(zip.DecompressByteArray(bytes, static_cast<qint32>(file.size())) == Z_OK);
  FUZZ_CHECK(bytes == file);
  return 0;
}
