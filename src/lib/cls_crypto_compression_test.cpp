// zlib compression of byte arrays, strings and files by clsCryptoAPIandCompression.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <functional>

#include "base/runtime_error.h"
#include "lib/cls_crypto_api_and_compression.h"
#include "lib/compression_buffer.h"

namespace {

QByteArray allByteValues() {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
  return bytes;
}

QByteArray repetitive() { return QByteArray("biometry ").repeated(500); }

QByteArray littleEndian(quint32 value) {
  QByteArray out;
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

TEST(WorkBuffer, IsOnePercentAndTwelveMoreRoundedHalfToEven) {
  const struct {
    qint64 n;
    qint64 size;
  } cases[] = {{0, 12}, {1, 13}, {50, 62}, {150, 164}, {250, 264}, {1000, 1022}, {-100, 0}};
  for (const auto& c : cases) EXPECT_EQ(workBufferSize(c.n), c.size) << c.n;
}

TEST(Compression, StringsAndArraysComeBack) {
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
    EXPECT_EQ(fresh.ValueCompressedSize(), input.size());
    EXPECT_EQ(fresh.ValueDecompressedSize(), input.size());

    QByteArray bytes = input;
    EXPECT_EQ(c.CompressByteArray(bytes, 9), Z_OK);
    EXPECT_EQ(c.ValueCompressedSize(), bytes.size());
    const auto compressedSize = bytes.size();
    EXPECT_EQ(c.DecompressByteArray(bytes, static_cast<qint32>(input.size())), Z_OK);
    EXPECT_EQ(bytes, input);
    EXPECT_EQ(c.ValueCompressedSize(), compressedSize);
    EXPECT_EQ(c.ValueDecompressedSize(), input.size());
  }
}

TEST(Compression, LevelsFromMinusOneToNineWorkAndOthersAreRefused) {
  clsCryptoAPIandCompression c;
  for (qint16 level = -1; level <= 9; ++level) {
    QByteArray bytes = repetitive();
    EXPECT_EQ(c.CompressByteArray(bytes, level), Z_OK) << level;
    EXPECT_EQ(c.DecompressByteArray(bytes, c.ValueDecompressedSize()), Z_OK) << level;
    EXPECT_EQ(bytes, repetitive()) << level;
  }
  for (qint16 level : {10, -2}) {
    QByteArray bytes = repetitive();
    EXPECT_EQ(c.CompressByteArray(bytes, level), Z_STREAM_ERROR) << level;
    EXPECT_EQ(c.ValueDecompressedSize(), repetitive().size());
  }
}

TEST(Compression, BadStreamsAndShortSizesReturnZlibsCode) {
  clsCryptoAPIandCompression c;
  QByteArray notZlib("this is not a zlib stream");
  EXPECT_EQ(c.DecompressByteArray(notZlib, 100), Z_DATA_ERROR);
  QByteArray text("neither is this");
  EXPECT_EQ(c.DecompressString(text, 100), Z_DATA_ERROR);

  QByteArray bytes = allByteValues().repeated(8);
  ASSERT_EQ(c.CompressByteArray(bytes, 6), Z_OK);
  EXPECT_EQ(c.DecompressByteArray(bytes, 1000), Z_BUF_ERROR);  // 2048 bytes do not fit 1022
}

class CompressedFile : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return m_dir.filePath(name); }
  void writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray readFile(const QString& name) const {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  QTemporaryDir m_dir;
  clsCryptoAPIandCompression m_zip;
};

TEST_F(CompressedFile, HoldsTheLengthThenTheStream) {
  const QByteArray source = repetitive() + allByteValues();
  writeFile("data.bin", source);
  writeFile("data.z", QByteArray(20000, 'o'));  // longer than the new file
  EXPECT_EQ(m_zip.CompressFile(path("data.bin"), path("data.z"), 6), Z_OK);
  const QByteArray file = readFile("data.z");
  EXPECT_EQ(file.left(4), littleEndian(static_cast<quint32>(source.size())));
  EXPECT_EQ(m_zip.ValueDecompressedSize(), source.size());
  EXPECT_EQ(m_zip.ValueCompressedSize(), file.size() - 4);

  QByteArray restored(source.size(), '\0');
  uLongf length = static_cast<uLongf>(restored.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(restored.data()), &length,
                       reinterpret_cast<const Bytef*>(file.constData()) + 4,
                       static_cast<uLong>(file.size() - 4)),
            Z_OK);
  EXPECT_EQ(restored, source);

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
  EXPECT_EQ(readFile("data.z"), littleEndian(4));

  writeFile("garbage.z", littleEndian(10) + QByteArray("not a stream"));
  EXPECT_EQ(m_zip.DecompressFile(path("garbage.z"), path("out.bin")), Z_DATA_ERROR);
  EXPECT_TRUE(QFile::exists(path("out.bin")));
}

TEST_F(CompressedFile, LengthsNoStreamCanHoldAreRefusedWithoutWriting) {
  QByteArray stream = QByteArray("x").repeated(100);
  ASSERT_EQ(m_zip.CompressByteArray(stream, 9), Z_OK);
  const auto c = static_cast<quint32>(stream.size());
  writeFile("dest.bin", "keep me");
  for (quint32 header : {0xFFFFFFFFu, 0x80000000u, 1033u * c, 0x7FFFFFFFu}) {
    writeFile("bad.z", littleEndian(header) + stream);
    EXPECT_EQ(m_zip.DecompressFile(path("bad.z"), path("dest.bin")), Z_DATA_ERROR) << header;
    EXPECT_EQ(m_zip.DecompressFile(path("bad.z"), path("new.bin")), Z_DATA_ERROR) << header;
    EXPECT_EQ(readFile("dest.bin"), "keep me");
    EXPECT_FALSE(QFile::exists(path("new.bin")));
    EXPECT_EQ(m_zip.ValueDecompressedSize(), static_cast<qint32>(header));
    EXPECT_EQ(m_zip.ValueCompressedSize(), stream.size());
  }
  // The largest believable length goes to zlib; a generous length is no error.
  writeFile("edge.z", littleEndian(1032u * c) + stream);
  EXPECT_EQ(m_zip.DecompressFile(path("edge.z"), path("edge.bin")), Z_OK);
  EXPECT_EQ(readFile("edge.bin"), QByteArray("x").repeated(100));
}

TEST_F(CompressedFile, DecompressionLetsPendingEventsRunBeforeReturning) {
  int argc = 1;
  char name[] = "compression_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QByteArray stream("payload");
  ASSERT_EQ(m_zip.CompressByteArray(stream, 6), Z_OK);
  writeFile("good.z", littleEndian(7) + stream);
  writeFile("refused.z", littleEndian(0xFFFFFFFFu) + stream);
  const struct {
    const char* file;
    qint32 code;
  } cases[] = {{"good.z", Z_OK}, {"refused.z", Z_DATA_ERROR}};
  for (const auto& c : cases) {
    bool ran = false;
    QMetaObject::invokeMethod(
        &app, [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_EQ(m_zip.DecompressFile(path(c.file), path("out.bin")), c.code) << c.file;
    EXPECT_TRUE(ran) << c.file;
  }
}

TEST_F(CompressedFile, MissingEmptyOrShortSourcesRaiseBeforeWriting) {
  writeFile("empty.bin", QByteArray());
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

}  // namespace
