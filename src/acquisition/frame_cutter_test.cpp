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
  int tailLength;  // the bytes kept for the next tick
};

std::vector<CutCase> cutCases() {
  const std::string partial = frameBody(300, 90, 0);
  const std::string tail = std::string(299, '\x40') + kEtx;
  // Columns: early cut, blank, trimmed length, too short, early ETX, accepted frames, kept tail.
  // clang-format off
  return {
      {"two frames of 511", frame(511, 40) + frame(511, 60),
       true, false, 1024, false, false, {{40, false}, {60, false}}, 0},
      {"partial frame after a frame waits", frame(520, 40) + partial,
       true, false, 821, false, false, {{40, false}}, 300},
      {"499 characters", std::string(499, '\x50'),
       true, false, 499, true, false, {}, 499},
      {"499 characters after trimming", "  " + std::string(499, '\x50') + " ",
       true, false, 499, true, false, {}, 502},
      {"blank", "    ",
       true, true, 0, false, false, {}, 4},
      {"empty", "",
       false, true, 0, false, false, {}, 0},
      {"exactly 511", frame(511, 70, 0),
       true, false, 512, false, false, {{70, true}}, 0},
      {"510 and a trailing space is too short", frame(511, 40) + frameBody(510, 50, 1) + " " + kEtx,
       true, false, 1024, false, false, {{40, false}}, 0},
      {"a space and 510 is too short", frame(511, 40) + " " + frameBody(510, 50, 1) + kEtx,
       true, false, 1024, false, false, {{40, false}}, 0},
      {"first ETX at 300, early cut", tail + frame(511, 40),
       true, false, 812, false, true, {}, 0},
      {"first ETX at 300, no early cut", tail + frame(511, 40),
       false, false, 812, false, false, {{40, false}}, 0},
      {"first ETX at 511 is not early", frame(510, 80) + frame(511, 40),
       true, false, 1023, false, false, {{40, false}}, 0},
      {"first ETX at 510 is early", frame(509, 80) + frame(511, 40),
       true, false, 1022, false, true, {}, 0},
      {"status 0 then 5", frame(515, 40, 0) + frame(515, 60, 5),
       true, false, 1032, false, false, {{40, true}, {60, false}}, 0},
      {"no ETX at all", frameBody(600, 40, 0),
       true, false, 600, false, false, {}, 600},
      {"samples up to 255", frame(511, 249, 0),
       true, false, 512, false, false, {{249, true}}, 0},
      {"spaces after the last ETX wait", frame(511, 40) + "  ",
       true, false, 512, false, false, {{40, false}}, 2},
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
  EXPECT_EQ(cut.tail.bytes.size(), c.tailLength);
  EXPECT_FALSE(cut.tail.bOverrun);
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

// Cuts the chunks one tick after another, each behind the tail the tick before kept.
std::vector<ProbeFrame> cutTicks(const std::vector<std::string>& chunks, bool earlyCut,
                                 ReceiveTail* left = nullptr) {
  std::vector<ProbeFrame> frames;
  ReceiveTail tail;
  for (const std::string& chunk : chunks) {
    const ChunkCut cut =
        cutChunk(QByteArrayView(chunk.data(), qsizetype(chunk.size())), earlyCut, tail);
    EXPECT_LE(cut.tail.bytes.size(), kProbeTailLimit);
    frames.insert(frames.end(), cut.frames.begin(), cut.frames.end());
    tail = cut.tail;
  }
  if (left) *left = tail;
  return frames;
}

// The stream cut into pieces of the given size, the last one shorter.
std::vector<std::string> inPieces(const std::string& stream, size_t size) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < stream.size(); at += size) pieces.push_back(stream.substr(at, size));
  return pieces;
}

void expectSameFrames(const std::vector<ProbeFrame>& got, const std::vector<ProbeFrame>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].samples, want[k].samples) << "frame " << k;
    EXPECT_EQ(got[k].bStatusZero, want[k].bStatusZero) << "frame " << k;
  }
}

// Three frames of different lengths, the second with the FS status.
std::string threeFrames() { return frame(511, 40) + frame(530, 60, 0) + frame(515, 80); }

TEST(CutChunkAcrossTicks, ASplitAtEveryPositionGivesTheFramesOfTheWholeChunk) {
  const std::string stream = threeFrames();
  for (const bool earlyCut : {true, false}) {
    SCOPED_TRACE(earlyCut ? "early cut" : "no early cut");
    const std::vector<ProbeFrame> whole = cutTicks({stream}, earlyCut);
    ASSERT_EQ(whole.size(), 3u);
    for (size_t at = 0; at <= stream.size(); ++at) {
      SCOPED_TRACE(at);
      ReceiveTail left;
      expectSameFrames(cutTicks({stream.substr(0, at), stream.substr(at)}, earlyCut, &left), whole);
      EXPECT_EQ(left, ReceiveTail());
    }
  }
}

TEST(CutChunkAcrossTicks, FramesArrivingAtTheLineRateAreAllRead) {
  // 115200 baud brings about 115 bytes in a 10 ms tick; slower lines bring fewer.
  std::string stream;
  for (int n = 0; n < 10; ++n) stream += frame(511 + n, 40 + n, n % 3 == 0 ? 0 : 1);
  const std::vector<ProbeFrame> whole = cutTicks({stream}, true);
  ASSERT_EQ(whole.size(), 10u);
  for (const size_t size : {1u, 2u, 10u, 115u, 230u, 499u, 500u, 511u, 512u, 513u, 1000u}) {
    SCOPED_TRACE(size);
    expectSameFrames(cutTicks(inPieces(stream, size), true), whole);
    expectSameFrames(cutTicks(inPieces(stream, size), false), whole);
  }
}

TEST(CutChunkAcrossTicks, AStreamJoinedInTheMiddleOfAFrameIsReadFromTheNextFrame) {
  // The end of a frame, then five whole ones: the end piece is too short to be a frame, and in
  // the 2.0 editions its early ETX does not keep the frames behind it from being read.
  std::string frames;
  for (int n = 0; n < 5; ++n) frames += frame(511, 40 + n);
  const std::string stream = std::string(299, '\x40') + kEtx + frames;
  for (const bool earlyCut : {true, false}) {
    SCOPED_TRACE(earlyCut ? "early cut" : "no early cut");
    expectSameFrames(cutTicks(inPieces(stream, 115), earlyCut), cutTicks({frames}, earlyCut));
  }
}

TEST(CutChunkAcrossTicks, TheKeptTailStaysBoundedUnderGarbageWithoutEtx) {
  // Noise without ETX: what is kept never exceeds one long frame, and the end of the noise in
  // front of the next ETX is no frame. The frame after it is read.
  std::string noise;
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>(4 + i % 200);
  const std::string stream = noise + kEtx + frame(511, 50, 0);
  for (const bool earlyCut : {true, false}) {
    SCOPED_TRACE(earlyCut ? "early cut" : "no early cut");
    for (const size_t size : {115u, 600u, 5000u}) {
      SCOPED_TRACE(size);
      ReceiveTail left;
      const std::vector<ProbeFrame> frames = cutTicks(inPieces(noise, size), earlyCut, &left);
      EXPECT_TRUE(frames.empty());
      EXPECT_TRUE(left.bOverrun);
      EXPECT_TRUE(left.bytes.isEmpty());
      const std::vector<ProbeFrame> after = cutTicks(inPieces(stream, size), earlyCut);
      ASSERT_EQ(after.size(), 1u);
      for (int j = 0; j < 500; ++j) ASSERT_EQ(after[0].samples[j], sampleAt(50, j)) << j;
      EXPECT_TRUE(after[0].bStatusZero);
    }
  }
}

TEST(CutChunkAcrossTicks, ALongFrameUpToTheLimitIsReadAcrossTicks) {
  // The frame's length has no upper limit in one chunk; across ticks its unfinished part may
  // reach the limit. A longer one is dropped whole, never read from its middle.
  const std::string longest = frame(kProbeTailLimit, 60);
  const std::string tooLong = frame(kProbeTailLimit + 500, 70);
  const std::string next = frame(511, 80);
  const std::vector<ProbeFrame> frames = cutTicks(inPieces(longest + tooLong + next, 115), true);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].samples[1], sampleAt(60, 1));
  EXPECT_EQ(frames[1].samples[1], sampleAt(80, 1));
  // In one chunk the too long frame is a frame like any other.
  EXPECT_EQ(cutTicks({longest + tooLong + next}, true).size(), 3u);
}

TEST(CutChunkAcrossTicks, TheTailGoesInFrontOfTheNextChunkAsReceived) {
  // The kept start of a frame ends in space bytes that are samples: they stay in the frame.
  std::string body = frameBody(511, 40, 0);
  body[300] = body[301] = ' ';
  const std::string stream = body + kEtx;
  ReceiveTail left;
  const std::vector<ProbeFrame> frames =
      cutTicks({stream.substr(0, 300), "  ", stream.substr(302)}, true, &left);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].samples[300], ' ');
  EXPECT_EQ(frames[0].samples[302], sampleAt(40, 302));
  // A blank chunk is a chunk: it yields nothing itself, but its bytes are kept.
  const ChunkCut blank = cutChunk(QByteArrayView("  "), true, ReceiveTail{"abc", false});
  EXPECT_TRUE(blank.bBlank);
  EXPECT_EQ(blank.tail.bytes, QByteArray("abc  "));
}

}  // namespace
