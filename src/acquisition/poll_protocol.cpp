/*
 * Builds the fixed poll request, and both takes apart and builds responses of two 256-byte blocks.
 * readPollResponse copies the input into zero-filled blocks, has pollBlockCrcOk judge each one,
 * and joins their samples into one frame whether or not the CRCs match, so a caller has to look at
 * ok() before relying on the samples.
 */
#include "acquisition/poll_protocol.h"

#include "acquisition/crc16_modbus.h"

#include <algorithm>

std::array<std::uint8_t, kPollRequestLength> pollRequestWithoutCrc() {
  return {kPollUnitAddress, kPollReadFunction, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
}

std::array<std::uint8_t, kPollRequestLength> pollRequest() {
  auto request = pollRequestWithoutCrc();
  appendCrc16Modbus(request, kPollRequestLength - 2);
  return request;
}

bool isPollResponseLength(qsizetype length) {
  return length == kPollResponseLength || length == kPollResponseLength + 1;
}

bool pollBlockCrcOk(std::span<const std::uint8_t> block) {
  if (block.size() < kPollBlockCrcAt + 2) return false;
  // The stored value is read before anything could write a computed CRC over it.
  const unsigned stored = block[kPollBlockCrcAt] + 256u * block[kPollBlockCrcAt + 1];
  return crc16Modbus(block.first(kPollBlockCrcAt)) == stored;
}

PollResponse readPollResponse(std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, kPollBlockLength> block[2]{};
  bool complete[2]{};
  for (std::size_t b = 0; b < 2; ++b) {
    // Clamping keeps the subspan inside the input: with 255 bytes, block 2 starts at 255 and has
    // length 0.
    const std::size_t from = std::min(bytes.size(), b * kPollBlockLength);
    const auto part =
        bytes.subspan(from, std::min<std::size_t>(kPollBlockLength, bytes.size() - from));
    std::copy(part.begin(), part.end(), block[b].begin());
    // The zero filling must not stand in for missing CRC bytes, so a block counts as complete only
    // when its first 255 bytes arrived; 511 bytes are enough for both.
    complete[b] = part.size() >= kPollBlockCrcAt + 2;
  }
  PollResponse r;
  std::copy_n(block[0].begin(), r.shown.size(), r.shown.begin());
  r.nHeader1 = block[0][1];
  r.bBlock1Ok = complete[0] && pollBlockCrcOk(block[0]);
  r.bBlock2Ok = complete[1] && pollBlockCrcOk(block[1]);
  for (std::size_t b = 0; b < 2; ++b)
    std::copy_n(block[b].begin() + kPollBlockSamplesAt, kPollBlockSamples,
                r.samples.begin() + b * kPollBlockSamples);
  return r;
}

bool fsAfterPollResponse(bool bFS, std::uint8_t nHeader1, bool bManualCapture) {
  if (nHeader1 == kPollReadFunction) return false;
  return bManualCapture ? !bFS : false;
}

QByteArray makePollResponse(std::span<const std::uint8_t, kPollFrameSamples> samples,
                            std::uint8_t nHeader1) {
  QByteArray response;
  for (int b = 0; b < 2; ++b) {
    // Bytes not listed start as 0, which leaves byte 255 at 0 once the CRC has filled 253 and 254.
    std::array<std::uint8_t, kPollBlockLength> block{kPollUnitAddress, nHeader1,
                                                     kPollBlockByteCount};
    std::copy_n(samples.begin() + std::ptrdiff_t{b} * kPollBlockSamples, kPollBlockSamples,
                block.begin() + kPollBlockSamplesAt);
    appendCrc16Modbus(block, kPollBlockCrcAt);
    response.append(reinterpret_cast<const char*>(block.data()), kPollBlockLength);
  }
  return response;
}
