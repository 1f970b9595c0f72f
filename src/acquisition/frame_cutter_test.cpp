#include "acquisition/frame_cutter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr char kEtx = 3;

uint8_t sampleAt(int base, int j) { return static_cast<uint8_t>(base + j % 7); }

// n characters of a frame in front of its ETX: samples base.., filler, the status byte last.
std::string frameBody(int n, int base, char status) {
  std::string s;
  for (int j = 0; j < 500 && j < n - 1; ++j) s += static_cast<char>(sampleAt(base, j));
  while (static_cast<int>(s.size()) < n - 1) s += '\x11';
  s += status;
  return s;
}

std::string frame(int n, int base, char status = 1) { return frameBody(n, base, status) + kEtx; }

struct Expected {
  int base;
  bool statusZero;
};

struct CutCase {
  const char* name;
  std::string chunk;
  bool earlyCut;
  bool blank;
  int trimmedLength;
  bool tooShort;
  bool earlyEtx;
  std::vector<Expected> frames;
};

std::vector<CutCase> cutCases() {
  const std::string partial = frameBody(300, 90, 0);
  const std::string tail = std::string(299, '\x40') + kEtx;
  // Columns: early cut, blank, trimmed length, too short, early ETX, accepted frames.
  // clang-format off
  return {
      {"two frames of 511", frame(511, 40) + frame(511, 60),
       true, false, 1024, false, false, {{40, false}, {60, false}}},
      {"partial frame after a frame is lost", frame(520, 40) + partial,
       true, false, 821, false, false, {{40, false}}},
      {"499 characters", std::string(499, '\x50'),
       true, false, 499, true, false, {}},
      {"499 characters after trimming", "  " + std::string(499, '\x50') + " ",
       true, false, 499, true, false, {}},
      {"blank", "    ",
       true, true, 0, false, false, {}},
      {"empty", "",
       false, true, 0, false, false, {}},
      {"exactly 511", frame(511, 70, 0),
       true, false, 512, false, false, {{70, true}}},
      {"510 and a trailing space is too short", frame(511, 40) + frameBody(510, 50, 1) + " " + kEtx,
       true, false, 1024, false, false, {{40, false}}},
      {"a space and 510 is too short", frame(511, 40) + " " + frameBody(510, 50, 1) + kEtx,
       true, false, 1024, false, false, {{40, false}}},
      {"first ETX at 300, early cut", tail + frame(511, 40),
       true, false, 812, false, true, {}},
      {"first ETX at 300, no early cut", tail + frame(511, 40),
       false, false, 812, false, false, {{40, false}}},
      {"first ETX at 511 is not early", frame(510, 80) + frame(511, 40),
       true, false, 1023, false, false, {{40, false}}},
      {"first ETX at 510 is early", frame(509, 80) + frame(511, 40),
       true, false, 1022, false, true, {}},
      {"status 0 then 5", frame(515, 40, 0) + frame(515, 60, 5),
       true, false, 1032, false, false, {{40, true}, {60, false}}},
      {"no ETX at all", frameBody(600, 40, 0),
       true, false, 600, false, false, {}},
      {"samples up to 255", frame(511, 249, 0),
       true, false, 512, false, false, {{249, true}}},
  };
  // clang-format on
}

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutChunkTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutChunkTest, YieldsTheFramesOfTheChunk) {
  const CutCase& c = GetParam();
  const ChunkCut cut = cutChunk(QByteArrayView(c.chunk.data(), c.chunk.size()), c.earlyCut);
  EXPECT_EQ(cut.bBlank, c.blank);
  EXPECT_EQ(cut.nTrimmedLength, c.trimmedLength);
  EXPECT_EQ(cut.bTooShort, c.tooShort);
  EXPECT_EQ(cut.bEarlyEtx, c.earlyEtx);
  ASSERT_EQ(cut.frames.size(), c.frames.size());
  for (size_t k = 0; k < c.frames.size(); ++k) {
    EXPECT_EQ(cut.frames[k].bStatusZero, c.frames[k].statusZero) << "frame " << k;
    for (int j = 0; j < 500; ++j)
      ASSERT_EQ(cut.frames[k].samples[j], sampleAt(c.frames[k].base, j))
          << "frame " << k << " " << j;
  }
  // The serial control hands the chunk over as text with one character per byte.
  const QString text = QString::fromLatin1(c.chunk.data(), static_cast<qsizetype>(c.chunk.size()));
  const ChunkCut fromText = cutChunk(text, c.earlyCut);
  EXPECT_EQ(fromText.frames.size(), cut.frames.size());
  for (size_t k = 0; k < cut.frames.size() && k < fromText.frames.size(); ++k)
    EXPECT_EQ(fromText.frames[k].samples, cut.frames[k].samples);
}

INSTANTIATE_TEST_SUITE_P(Chunks, CutChunkTest, ::testing::ValuesIn(cutCases()),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(CutChunk, LeadingSpacesOfTheChunkShiftTheFirstFrameOnly) {
  // Both frames start with two samples of value 32. The chunk is trimmed before splitting, so the
  // first frame loses them and its samples move up by two; the second keeps them but is measured
  // without them.
  std::string first = frameBody(513, 40, 0);
  first[0] = first[1] = ' ';
  std::string second = frameBody(513, 60, 1);
  second[0] = second[1] = ' ';
  std::string shortSecond = frameBody(512, 60, 1);
  shortSecond[0] = shortSecond[1] = ' ';
  const std::string chunk = first + kEtx + second + kEtx + shortSecond + kEtx;

  const ChunkCut cut = cutChunk(QByteArrayView(chunk.data(), chunk.size()), true);
  ASSERT_EQ(cut.frames.size(), 2u);
  for (int j = 0; j < 500; ++j) {
    EXPECT_EQ(cut.frames[0].samples[j], static_cast<uint8_t>(first[j + 2])) << j;
    EXPECT_EQ(cut.frames[1].samples[j], static_cast<uint8_t>(second[j])) << j;
  }
  EXPECT_TRUE(cut.frames[0].bStatusZero);
  EXPECT_FALSE(cut.frames[1].bStatusZero);
}

TEST(CutChunk, OnlySpacesAreTrimmed) {
  // Tabs, line breaks and NUL are sample values like any other: they count towards the lengths.
  const std::string breaks = "\r\n\t";
  const ChunkCut shortCut = cutChunk(QByteArrayView(breaks.data(), breaks.size()), true);
  EXPECT_FALSE(shortCut.bBlank);
  EXPECT_EQ(shortCut.nTrimmedLength, 3);
  EXPECT_TRUE(shortCut.bTooShort);

  // The second piece holds a tab and 510 characters: 511 counted, so it is a frame whose first
  // sample is the tab.
  const std::string chunk = frame(511, 40) + '\t' + frameBody(510, 50, 0) + kEtx + '\n';
  const ChunkCut cut = cutChunk(QByteArrayView(chunk.data(), chunk.size()), true);
  EXPECT_EQ(cut.nTrimmedLength, 1025);
  ASSERT_EQ(cut.frames.size(), 2u);
  EXPECT_EQ(cut.frames[1].samples[0], '\t');
  for (int j = 1; j < 500; ++j) ASSERT_EQ(cut.frames[1].samples[j], sampleAt(50, j - 1)) << j;
  EXPECT_TRUE(cut.frames[1].bStatusZero);
}

}  // namespace
