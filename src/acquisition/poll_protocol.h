// The polled exchange with the probe unit: the fixed request, and the checks of its response of
// two checksummed blocks that carry one frame.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kPollRequestLength = 8;
inline constexpr int kPollResponseLength = 512;  // two blocks
inline constexpr int kPollBlockLength = 256;
inline constexpr int kPollBlockSamplesAt = 3;  // block bytes 3 to 252
inline constexpr int kPollBlockSamples = 250;
inline constexpr int kPollBlockCrcAt = 253;  // CRC of block bytes 0 to 252, low byte first
inline constexpr int kPollFrameSamples = 2 * kPollBlockSamples;
inline constexpr std::uint8_t kPollUnitAddress = 0x0A;
inline constexpr std::uint8_t kPollReadFunction = 0x03;  // read registers
inline constexpr std::uint8_t kPollBlockByteCount = kPollBlockSamples;

// The request without its CRC: unit 10, read registers, register address 4 (high byte first),
// count 0, and room for the CRC in bytes 6 and 7.
std::array<std::uint8_t, kPollRequestLength> pollRequestWithoutCrc();
// The whole request, CRC low and high byte included: 0A 03 00 04 00 00 05 70.
std::array<std::uint8_t, kPollRequestLength> pollRequest();

// Only a response of 512 or 513 bytes is looked at.
bool isPollResponseLength(qsizetype length);

// Whether a block's stored CRC (bytes 253 and 254) is that of its bytes 0 to 252. A block shorter
// than 255 bytes fails.
bool pollBlockCrcOk(std::span<const std::uint8_t> block);

// What a response gives: the four bytes shown (block 1 bytes 0 to 3), header byte 1 of block 1,
// the CRC results of both blocks and the 500 samples. Bytes missing from a short response read 0.
struct PollResponse {
  std::array<std::uint8_t, 4> shown{};
  std::uint8_t nHeader1 = 0;
  bool bBlock1Ok = false;
  bool bBlock2Ok = false;
  std::array<std::uint8_t, kPollFrameSamples> samples{};
  bool ok() const { return bBlock1Ok && bBlock2Ok; }
};
PollResponse readPollResponse(std::span<const std::uint8_t> bytes);

// The FS flag after a response with header byte 1: 3 clears it; any other value inverts it in
// manual capture and clears it otherwise.
bool fsAfterPollResponse(bool bFS, std::uint8_t nHeader1, bool bManualCapture);

// A valid response carrying the samples, as the unit sends it: each block has the unit address,
// the function (header byte 1), the byte count 250, its 250 samples, its CRC and one unused 0.
QByteArray makePollResponse(std::span<const std::uint8_t, kPollFrameSamples> samples,
                            std::uint8_t nHeader1 = kPollReadFunction);
