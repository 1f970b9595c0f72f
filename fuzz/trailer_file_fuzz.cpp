// Fuzz target: a file read as a TrailerFile (a payload, a trailer and the trailer's length).
//   Input: the file's bytes.
//   Checks: no crash; a file that is refused leaves the destination as it was; one that is read
//   gives the payload and the trailer the last byte counts, and nothing else.
#include "fuzz/fuzz_check.h"
#include "lib/trailer_file.h"
#include "base/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file = fuzz::bytesOf(data, size);
  const fuzz::ReadFiles files(file);

  QByteArray trailer("left over");
  QByteArray decoded;
  try {
    readTrailerFile(
        files.source, files.destination, trailer, [&](QByteArray& payload) { decoded = payload; },
        QStringLiteral("fuzz"));
  } catch (const RuntimeError&) {
    FUZZ_CHECK(files.destinationUntouched());
    return 0;
  }
  FUZZ_CHECK(!file.isEmpty());
  const qsizetype t = static_cast<std::uint8_t>(file.back());
  FUZZ_CHECK(t + 1 <= file.size());
  FUZZ_CHECK(trailer == file.mid(file.size() - 1 - t, t));
  FUZZ_CHECK(decoded == file.left(file.size() - 1 - t));
  FUZZ_CHECK(files.destinationBytes() == decoded);
  return 0;
}
