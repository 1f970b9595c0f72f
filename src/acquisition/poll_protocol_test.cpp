/*
 * Tests the request bytes, the block layout written by makePollResponse and how readPollResponse
 * judges it. The response tests start from a valid response built on rampSamples, then lengthen,
 * corrupt or cut it before reading it back through bytesOf.
 */
#include "acquisition/poll_protocol.h"

#include "acquisition/crc16_modbus.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <array>
#include <span>

namespace {

std::array<std::uint8_t, kPollFrameSamples> rampSamples() {
  std::array<std::uint8_t, kPollFrameSamples> s{};
  // The cast keeps the low eight bits, so the ramp wraps: sample 36 is 253 and sample 37 is 4.
  // Block 2 starts with 215 where block 1 starts with 1, so swapped blocks would be noticed.
  for (int i = 0; i < kPollFrameSamples; ++i) s[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return s;
}

// The span points into the array's own storage, so it must not outlive it; a temporary argument
// lasts until the end of the full expression.
std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

TEST(PollProtocol, TheRequestIsAlwaysTheSameEightBytes) {
  const std::array<std::uint8_t, 8> expected{0x0A, 0x03, 0x00, 0x04, 0x00, 0x00, 0x05, 0x70};
  EXPECT_EQ(pollRequest(), expected);
}

TEST(PollProtocol, AValidResponseCarriesTheFrameInItsTwoBlocks) {
  const auto samples = rampSamples();
  const QByteArray response = makePollResponse(samples);
  ASSERT_EQ(response.size(), 512);
  for (int b = 0; b < 2; ++b) {
    const QByteArray block = response.mid(qsizetype{b} * 256, 256);
    // 0xFA is 250, the byte count of the samples in one block.
    EXPECT_EQ(block.left(3), QByteArray("\x0A\x03\xFA", 3)) << b;
    EXPECT_EQ(block[255], '\0') << b;
    EXPECT_EQ(crc16Modbus(bytesOf(block.left(253))),
              std::uint8_t(block[253]) + 256 * std::uint8_t(block[254]))
        << b;
  }

  // The second input has a 513th byte, which must change nothing because the two blocks end at
  // byte 511.
  for (const QByteArray& bytes : {response, response + QByteArray(1, '\x55')}) {
    const PollResponse r = readPollResponse(bytesOf(bytes));
    EXPECT_TRUE(r.bBlock1Ok);
    EXPECT_TRUE(r.bBlock2Ok);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.samples, samples);
    EXPECT_EQ(r.nHeader1, 3);
    EXPECT_EQ(r.shown, (std::array<std::uint8_t, 4>{0x0A, 0x03, 0xFA, samples[0]}));
  }
}

TEST(PollProtocol, EachBlockIsCheckedOnItsOwn) {
  const auto samples = rampSamples();
  struct Case {
    const char* name;
    int corrupt;  // response byte changed, -1 for none
    bool block1;
    bool block2;
  };
  const Case cases[] = {
      {"valid", -1, true, true},
      {"block 1 sample", 3 + 100, false, true},
      {"block 1 header", 0, false, true},
      {"block 1 CRC high byte", 254, false, true},
      {"block 2 sample", 256 + 252, true, false},
      {"block 2 CRC low byte", 256 + 253, true, false},
      {"unused byte of block 1", 255, true, true},
      {"unused byte of block 2", 511, true, true},
  };
  for (const Case& c : cases) {
    QByteArray bytes = makePollResponse(samples);
    // The XOR changes the byte whatever its value, and a CRC-16 detects any single flipped bit.
    if (c.corrupt >= 0) bytes[c.corrupt] = char(bytes[c.corrupt] ^ 0x20);
    const PollResponse r = readPollResponse(bytesOf(bytes));
    EXPECT_EQ(r.bBlock1Ok, c.block1) << c.name;
    EXPECT_EQ(r.bBlock2Ok, c.block2) << c.name;
    EXPECT_EQ(r.ok(), c.block1 && c.block2) << c.name;
  }
}

TEST(PollProtocol, AShortResponseFailsTheBlocksItDoesNotHoldWhole) {
  const QByteArray response = makePollResponse(rampSamples());
  struct Case {
    int length;
    bool block1;
    bool block2;
  };
  // The lengths sit on both sides of each block's last CRC byte: 254 and 510 lack it, 255 and 511
  // include it. The unused final byte is not needed.
  for (const Case c : {Case{0, false, false}, Case{254, false, false}, Case{255, true, false},
                       Case{500, true, false}, Case{510, true, false}, Case{511, true, true}}) {
    const PollResponse r = readPollResponse(bytesOf(response.left(c.length)));
    EXPECT_EQ(r.bBlock1Ok, c.block1) << c.length;
    EXPECT_EQ(r.bBlock2Ok, c.block2) << c.length;
  }
}

TEST(PollProtocol, OnlyResponsesOf512Or513BytesAreLookedAt) {
  // 511 is refused by length even though both blocks of such a response can still pass their CRC
  // checks.
  for (qsizetype n : {0, 499, 500, 511, 514, 1024}) EXPECT_FALSE(isPollResponseLength(n)) << n;
  for (qsizetype n : {512, 513}) EXPECT_TRUE(isPollResponseLength(n)) << n;
}

TEST(PollProtocol, HeaderByteOneSetsTheFsFlagByCaptureMode) {
  struct Case {
    bool before;
    std::uint8_t header1;
    bool manual;
    bool after;
  };
  // Header 3 ends with a cleared flag in both modes; 5, 0 and 0x83 stand for the other values,
  // which toggle the flag only in manual capture.
  const Case cases[] = {
      {false, 3, false, false}, {true, 3, false, false},    {false, 3, true, false},
      {true, 3, true, false},   {false, 5, true, true},     {true, 5, true, false},
      {false, 0, true, true},   {true, 0x83, false, false}, {false, 0x83, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fsAfterPollResponse(c.before, c.header1, c.manual), c.after)
        << c.before << " " << int(c.header1) << " " << c.manual;
}

}  // namespace
