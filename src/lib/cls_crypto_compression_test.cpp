// zlib compression of byte arrays, strings and files by clsCryptoAPIandCompression.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "lib/cls_crypto_api_and_compression.h"
#include "lib/compression_buffer.h"
#include "tests/support/child_process_test_support.h"

namespace {

// Checks clsCryptoAPIandCompression by round trips, by return code and by the files it leaves on
// disk, with zlib called directly where an independent answer is wanted. The helpers here build
// inputs and the four-byte length header that CompressFile puts before the stream. The plain
// Compression tests work in memory. Those on the CompressedFile fixture share a temporary
// directory and one object, and put damaged, refused or oversized cases through CompressFile and
// DecompressFile. Two tests hand their work to child-process helpers, one for a file size limit
// and one to measure memory.
QByteArray allByteValues() {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
  return bytes;
}

// 9 bytes times 500 gives 4500 bytes that compress well, so the compressed size differs clearly
// from the plain one.
QByteArray repetitive() { return QByteArray("biometry ").repeated(500); }

// Builds the file header by hand, lowest byte first, so the tests do not lean on the code under
// test for it: 1033 is 0x409 and gives 09 04 00 00.
QByteArray littleEndian(quint32 value) {
  QByteArray out;
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// The size is 1.01 * n + 12. The odd multiples of 50 land on a half and show the rounding: 50
// gives 62.5 and goes down to 62, 150 gives 163.5 and goes up to 164. For -100 the sum is -89,
// which is held at 0.
TEST(WorkBuffer, IsOnePercentAndTwelveMoreRoundedHalfToEven) {
  const struct {
    qint64 n;
    qint64 size;
  } cases[] = {{0, 12}, {1, 13}, {50, 62}, {150, 164}, {250, 264}, {1000, 1022}, {-100, 0}};
  for (const auto& c : cases) EXPECT_EQ(workBufferSize(c.n), c.size) << c.n;
}

TEST(Compression, StringsAndArraysComeBack) {
  // The explicit 14 keeps the text whole; without a length, QByteArray would stop at the first NUL
  // and hold only "with".
  const QByteArray inputs[] = {QByteArray(), QByteArray("with\0NUL\0bytes", 14), allByteValues(),
                               repetitive()};
  for (const QByteArray& input : inputs) {
    clsCryptoAPIandCompression c;
    QByteArray text = input;
    EXPECT_EQ(c.CompressString(text, -1), Z_OK);
    EXPECT_EQ(c.ValueDecompressedSize(), input.size());
    EXPECT_EQ(c.ValueCompressedSize(), text.size());
    if (input.isEmpty()) {
      EXPECT_EQ(text.size(), 8);  // header, an empty block and the Adler-32
    }

    clsCryptoAPIandCompression fresh;  // needs nothing of the compressing object
    EXPECT_EQ(fresh.DecompressString(text, static_cast<qint32>(input.size())), Z_OK);
    EXPECT_EQ(text, input);
    // DecompressString overwrites the compressed size with the size of its output, so here both
    // sizes equal the plain one. DecompressByteArray keeps the size of the stream, as the checks
    // further down show.
    EXPECT_EQ(fresh.ValueCompressedSize(), input.size());
    EXPECT_EQ(fresh.ValueDecompressedSize(), input.size());

    QByteArray bytes = input;
    EXPECT_EQ(c.CompressByteArray(bytes, 9), Z_OK);
    EXPECT_EQ(c.ValueCompressedSize(), bytes.size());
    // Taken before the call below, because decompression replaces the contents of bytes.
    const auto compressedSize = bytes.size();
    EXPECT_EQ(c.DecompressByteArray(bytes, static_cast<qint32>(input.size())), Z_OK);
    EXPECT_EQ(bytes, input);
    EXPECT_EQ(c.ValueCompressedSize(), compressedSize);
    EXPECT_EQ(c.ValueDecompressedSize(), input.size());
  }
}

TEST(Compression, LevelsFromMinusOneToNineWorkAndOthersAreRefused) {
  clsCryptoAPIandCompression c;
  // -1 asks zlib for its default level, and 0 stores the data without compressing it.
  for (qint16 level = -1; level <= 9; ++level) {
    QByteArray bytes = repetitive();
    EXPECT_EQ(c.CompressByteArray(bytes, level), Z_OK) << level;
    // The size argument is the one the compression just recorded, read before DecompressByteArray
    // sets it again.
    EXPECT_EQ(c.DecompressByteArray(bytes, c.ValueDecompressedSize()), Z_OK) << level;
    EXPECT_EQ(bytes, repetitive()) << level;
  }
  for (qint16 level : {10, -2}) {
    QByteArray bytes = repetitive();
    EXPECT_EQ(c.CompressByteArray(bytes, level), Z_STREAM_ERROR) << level;
    // The plain size is recorded before zlib is called, so it is right even when the level is
    // refused.
    EXPECT_EQ(c.ValueDecompressedSize(), repetitive().size());
  }
}

TEST(Compression, BadStreamsAndShortSizesReturnZlibsCode) {
  clsCryptoAPIandCompression c;
  QByteArray notZlib("this is not a zlib stream");
  EXPECT_EQ(c.DecompressByteArray(notZlib, 100), Z_DATA_ERROR);
  QByteArray text("neither is this");
  EXPECT_EQ(c.DecompressString(text, 100), Z_DATA_ERROR);

  // 256 * 8 = 2048 bytes. A claim of 1000 is not a hard limit, since the work buffer adds 1% and
  // 12 bytes, but 1022 is still too small.
  QByteArray bytes = allByteValues().repeated(8);
  ASSERT_EQ(c.CompressByteArray(bytes, 6), Z_OK);
  EXPECT_EQ(c.DecompressByteArray(bytes, 1000), Z_BUF_ERROR);  // 2048 bytes do not fit 1022
}

// GoogleTest builds a new fixture for every test, so each starts with an empty directory and an
// unused m_zip. The directory is removed with the fixture.
class CompressedFile : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return m_dir.filePath(name); }
  void writeFile(const QString& name, const QByteArray& bytes) const {
    // The file is flushed and closed when this object goes out of scope, so the contents are on
    // disk once the helper returns.
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray readFile(const QString& name) const {
    QFile file(path(name));
    // An ASSERT cannot stand here, because it returns without a value and this function must
    // return one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  QTemporaryDir m_dir;
  clsCryptoAPIandCompression m_zip;
};

TEST_F(CompressedFile, HoldsTheLengthThenTheStream) {
  // 4500 + 256 = 4756 bytes, or 0x1294, so the header must read 94 12 00 00.
  const QByteArray source = repetitive() + allByteValues();
  writeFile("data.bin", source);
  writeFile("data.z", QByteArray(20000, 'o'));  // longer than the new file
  EXPECT_EQ(m_zip.CompressFile(path("data.bin"), path("data.z"), 6), Z_OK);
  const QByteArray file = readFile("data.z");
  EXPECT_EQ(file.left(4), littleEndian(static_cast<quint32>(source.size())));
  EXPECT_EQ(m_zip.ValueDecompressedSize(), source.size());
  EXPECT_EQ(m_zip.ValueCompressedSize(), file.size() - 4);

  // zlib itself unpacks what follows the header. This shows that the file holds a plain zlib
  // stream, not merely something that DecompressFile can read back.
  QByteArray restored(source.size(), '\0');
  uLongf length = static_cast<uLongf>(restored.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(restored.data()), &length,
                       reinterpret_cast<const Bytef*>(file.constData()) + 4,
                       static_cast<uLong>(file.size() - 4)),
            Z_OK);
  EXPECT_EQ(restored, source);

  // A second object has no sizes from the compression, so the length it uses must come from the
  // file.
  clsCryptoAPIandCompression other;
  writeFile("out.bin", QByteArray(20000, 'o'));
  EXPECT_EQ(other.DecompressFile(path("data.z"), path("out.bin")), Z_OK);
  EXPECT_EQ(readFile("out.bin"), source);
  EXPECT_EQ(other.ValueDecompressedSize(), source.size());
  EXPECT_EQ(other.ValueCompressedSize(), file.size() - 4);
}

TEST_F(CompressedFile, ZlibFailuresStillWriteTheDestination) {
  writeFile("data.bin", "data");
  EXPECT_EQ(m_zip.CompressFile(path("data.bin"), path("data.z"), 10), Z_STREAM_ERROR);
  // Level 10 makes zlib give no output, yet the file is still written: the plain length of "data",
  // which is 4, and nothing after it.
  EXPECT_EQ(readFile("data.z"), littleEndian(4));

  // The claim of 10 is small enough for the 12 bytes that follow, so it passes the length check
  // and the failure comes from zlib. That is why the destination is written here, unlike for a
  // refused length.
  writeFile("garbage.z", littleEndian(10) + QByteArray("not a stream"));
  EXPECT_EQ(m_zip.DecompressFile(path("garbage.z"), path("out.bin")), Z_DATA_ERROR);
  EXPECT_TRUE(QFile::exists(path("out.bin")));
}

TEST_F(CompressedFile, LengthsNoStreamCanHoldAreRefusedWithoutWriting) {
  QByteArray stream = QByteArray("x").repeated(100);
  ASSERT_EQ(m_zip.CompressByteArray(stream, 9), Z_OK);
  const auto c = static_cast<quint32>(stream.size());
  writeFile("dest.bin", "keep me");
  // The first two values turn negative as qint32. The other two are positive but above what c
  // bytes can inflate to; 1033 * c is just over the limit, as 1032 * c is accepted below.
  for (quint32 header : {0xFFFFFFFFu, 0x80000000u, 1033u * c, 0x7FFFFFFFu}) {
    writeFile("bad.z", littleEndian(header) + stream);
    // Each header is tried on an existing destination and on a new path, to show that refusal
    // neither deletes the one nor creates the other.
    EXPECT_EQ(m_zip.DecompressFile(path("bad.z"), path("dest.bin")), Z_DATA_ERROR) << header;
    EXPECT_EQ(m_zip.DecompressFile(path("bad.z"), path("new.bin")), Z_DATA_ERROR) << header;
    EXPECT_EQ(readFile("dest.bin"), "keep me");
    EXPECT_FALSE(QFile::exists(path("new.bin")));
    // The refused length is still recorded, as a signed value: 0xFFFFFFFF reads back as -1.
    EXPECT_EQ(m_zip.ValueDecompressedSize(), static_cast<qint32>(header));
    EXPECT_EQ(m_zip.ValueCompressedSize(), stream.size());
  }
  // The largest believable length goes to zlib; a generous length is no error.
  writeFile("edge.z", littleEndian(1032u * c) + stream);
  EXPECT_EQ(m_zip.DecompressFile(path("edge.z"), path("edge.bin")), Z_OK);
  EXPECT_EQ(readFile("edge.bin"), QByteArray("x").repeated(100));
}

TEST_F(CompressedFile, DecompressionLetsPendingEventsRunBeforeReturning) {
  // QCoreApplication keeps references to argc and argv, so they are declared before it and outlive
  // it.
  int argc = 1;
  char name[] = "compression_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QByteArray stream("payload");
  ASSERT_EQ(m_zip.CompressByteArray(stream, 6), Z_OK);
  writeFile("good.z", littleEndian(7) + stream);
  writeFile("refused.z", littleEndian(0xFFFFFFFFu) + stream);
  // The good file goes through zlib and the refused one skips it; both paths must reach the event
  // processing at the end of DecompressFile.
  const struct {
    const char* file;
    qint32 code;
  } cases[] = {{"good.z", Z_OK}, {"refused.z", Z_DATA_ERROR}};
  for (const auto& c : cases) {
    bool ran = false;
    // A queued call runs only when events are processed. Nothing else here does that, so ran can
    // become true only inside DecompressFile.
    QMetaObject::invokeMethod(
        &app, [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_EQ(m_zip.DecompressFile(path(c.file), path("out.bin")), c.code) << c.file;
    EXPECT_TRUE(ran) << c.file;
  }
}

TEST_F(CompressedFile, MissingEmptyOrShortSourcesRaiseBeforeWriting) {
  writeFile("empty.bin", QByteArray());
  // Three bytes are one short of the header, so this source fails in the read, before any length
  // is looked at.
  writeFile("three.z", "abc");
  writeFile("dest.bin", "keep me");
  const struct {
    const char* what;
    std::function<void()> run;
    long number;
  } cases[] = {
      {"compress missing", [&] { m_zip.CompressFile(path("no.bin"), path("dest.bin"), 6); }, 53},
      {"compress empty", [&] { m_zip.CompressFile(path("empty.bin"), path("dest.bin"), 6); }, 62},
      {"decompress missing", [&] { m_zip.DecompressFile(path("no.z"), path("dest.bin")); }, 53},
      {"decompress empty", [&] { m_zip.DecompressFile(path("empty.bin"), path("dest.bin")); }, 62},
      {"decompress short", [&] { m_zip.DecompressFile(path("three.z"), path("dest.bin")); }, 62},
  };
  // A missing source must give 53 and an empty or short one 62. The old destination must survive
  // in each case, so the source has to be read before the destination is deleted.
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.what << " raised nothing";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number) << c.what;
    }
    EXPECT_EQ(readFile("dest.bin"), "keep me") << c.what;
  }
}

// A destination that the disk cannot take whole raises the file error and leaves no part of the
// new file behind (the old one is deleted first, as always).
TEST_F(CompressedFile, ADestinationTheDiskCannotTakeRaisesAndLeavesNoPartOfIt) {
  // 1024 bytes, twice the limit of 512 set below, so the decompressed output cannot fit either.
  const QByteArray source = allByteValues().repeated(4);
  QByteArray stream = source;
  ASSERT_EQ(m_zip.CompressByteArray(stream, 0), Z_OK);  // stored: larger than the limit
  writeFile("data.bin", source);
  // Both sources are written before the limit applies, since they exceed it themselves.
  writeFile("data.z", littleEndian(static_cast<quint32>(source.size())) + stream);
  const struct {
    const char* what;
    std::function<qint32()> run;
  } cases[] = {
      {"compress", [&] { return m_zip.CompressFile(path("data.bin"), path("dest.bin"), 0); }},
      {"decompress", [&] { return m_zip.DecompressFile(path("data.z"), path("dest.bin")); }},
  };
  for (const auto& c : cases) {
    // Written again for each case, because the run before has deleted it.
    writeFile("dest.bin", "keep me");
    const auto raised = runWithFileSizeLimit(512, [&] {
      try {
        c.run();
      } catch (const RuntimeError& e) {
        return std::to_string(e.number());
      }
      // Returned when no error was raised; it cannot be mistaken for an error number.
      return std::string("nothing");
    });
    EXPECT_EQ(raised, "75") << c.what;
    EXPECT_FALSE(QFile::exists(path("dest.bin"))) << c.what;
    // Only data.bin and data.z may remain, so a leftover under another name would be noticed too.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << c.what;
  }
}

// Decompression in steps gives what one call of zlib's uncompress into the work buffer gives:
// the same code and the same bytes, for whole, cut, damaged and foreign streams and for sizes
// that are right, too small or too large.
TEST(Compression, DecompressionGivesWhatUncompressGives) {
  // 700000 bytes need more than two of the 256 KiB pieces that decompression works in, so joining
  // the pieces is tested as well.
  QByteArray noise(qsizetype{700} * 1000, '\0');
  std::uint32_t x = 12345;
  // A fixed seed gives the same noise on every run. The top byte is kept because the low bits of
  // such a generator repeat after short periods.
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  const QByteArray plains[] = {QByteArray(), QByteArray("a"), repetitive(), noise};
  std::vector<std::pair<QByteArray, qint32>> streams;  // stream, its real size
  for (const QByteArray& plain : plains) {
    QByteArray stream = plain;
    clsCryptoAPIandCompression c;
    ASSERT_EQ(c.CompressByteArray(stream, 6), Z_OK);
    const auto n = static_cast<qint32>(plain.size());
    // Four variants of each stream: whole, cut in half, without its last byte, and with some bits
    // of the middle byte flipped.
    streams.push_back({stream, n});
    streams.push_back({stream.left(stream.size() / 2), n});
    streams.push_back({stream.left(stream.size() - 1), n});
    QByteArray damaged = stream;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    streams.push_back({damaged, n});
  }
  streams.push_back({QByteArray("not a zlib stream at all"), 100});
  streams.push_back({QByteArray(), 10});
  for (const auto& [stream, n] : streams) {
    // The slack in the buffer decides which claims are too small. For 4500 bytes, n - 1 gives a
    // buffer of 4556, which is enough, and n - 300 gives 4254, which is not. A claim of -1 still
    // gives 11 bytes, while -5000 gives none.
    for (qint32 claim : {n, n - 1, n / 2, n - 300, n + 1000, 3 * n + 500000, 0, -1, -5000}) {
      const qint64 size = workBufferSize(claim);
      // At least one byte is allocated so that zlib gets a real address, but length carries the
      // true size, which may be 0.
      QByteArray expected(static_cast<qsizetype>(std::max<qint64>(size, 1)), '\0');
      uLongf length = static_cast<uLongf>(size);
      const int expectedCode = uncompress(reinterpret_cast<Bytef*>(expected.data()), &length,
                                          reinterpret_cast<const Bytef*>(stream.constData()),
                                          static_cast<uLong>(stream.size()));
      expected.truncate(static_cast<qsizetype>(length));

      clsCryptoAPIandCompression c;
      QByteArray bytes = stream;
      EXPECT_EQ(c.DecompressByteArray(bytes, claim), expectedCode) << n << " " << claim;
      // Compared inside EXPECT_TRUE so that a mismatch prints the sizes and not up to 700000
      // bytes.
      EXPECT_TRUE(bytes == expected) << n << " " << claim;
      QByteArray text = stream;
      EXPECT_EQ(c.DecompressString(text, claim), expectedCode) << n << " " << claim;
      EXPECT_EQ(c.ValueCompressedSize(), expected.size());
    }
  }
}

// The most memory the process has held, in bytes.
qint64 peakMemory() {
  // Linux gives the peak as a line such as "VmHWM: 1234 kB". The first 6 characters are cut, the
  // padding trimmed and the number multiplied by 1024, here to 1263616. The result is -1 when the
  // file or the line is not there.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
  return -1;
}

// A file whose header claims far more than its stream holds takes memory for what the stream
// gives, not for the claim: here 2.5 MB against a claim of 2 GiB.
TEST_F(CompressedFile, MemoryFollowsTheStreamNotTheClaim) {
  // The noise must hardly compress. At 1032 output bytes per stream byte, a claim of 0x7FFFFFFF
  // needs a stream of about 2.08 MB to be believed; a shorter one would be refused before any
  // decompression.
  QByteArray plain(qsizetype{2500} * 1000, '\0');
  std::uint32_t x = 99;
  for (char& c : plain) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  QByteArray stream = plain;
  ASSERT_EQ(m_zip.CompressByteArray(stream, 6), Z_OK);
  writeFile("big.z", littleEndian(0x7FFFFFFFu) + stream);
  // The peak never falls, so the growth is the difference between two readings. The child passes
  // it back as text and leaves the output file for the check at the end.
  const auto growth = runInChild([&] {
    const qint64 before = peakMemory();
    clsCryptoAPIandCompression zip;
    if (zip.DecompressFile(path("big.z"), path("big.bin")) != Z_OK) return std::string("failed");
    return std::to_string(peakMemory() - before);
  });
  ASSERT_TRUE(growth.has_value());
  // Must come before std::stoll, which throws on text that is not a number.
  ASSERT_NE(*growth, "failed");
  // The file, the pieces of the output and the joined output; AddressSanitizer keeps freed
  // blocks in quarantine for a while, so its builds may need twice that. The claim is 2 GiB.
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t kTimesTheOutput = 8;
#else
  constexpr std::size_t kTimesTheOutput = 4;
#endif
  // The bound is 10 MB, or 20 MB under AddressSanitizer, far below the claim.
  EXPECT_LT(std::stoll(*growth), kTimesTheOutput * plain.size());
  EXPECT_EQ(readFile("big.bin"), plain);
}

}  // namespace
