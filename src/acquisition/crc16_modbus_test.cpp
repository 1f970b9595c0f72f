/*
 * Checks the checksum against fixed values, then the appending function for byte order, untouched
 * neighbouring bytes and refusal when two bytes do not fit.
 */
#include "acquisition/crc16_modbus.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Crc16Modbus, GivesTheStandardCheckValueAndTheKnownRequestChecksums) {
  EXPECT_EQ(crc16Modbus(bytesOf("123456789")), 0x4B37);
  EXPECT_EQ(crc16Modbus({}), 0xFFFF);
  // Read requests with their checksums as they travel, low byte first.
  const std::array<std::uint8_t, 6> unit1{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
  // On the wire 0xCDC5 is C5 followed by CD.
  EXPECT_EQ(crc16Modbus(unit1), 0xCDC5);
  const std::array<std::uint8_t, 6> unit10{0x0A, 0x03, 0x00, 0x04, 0x00, 0x00};
  EXPECT_EQ(crc16Modbus(unit10), 0x7005);
}

TEST(Crc16Modbus, AppendWritesTheChecksumLowByteFirstBehindTheData) {
  std::vector<std::uint8_t> buffer = bytesOf("123456789");
  buffer.resize(12, 0xEE);
  EXPECT_EQ(appendCrc16Modbus(buffer, 9), 0x4B37);
  EXPECT_EQ(buffer[9], 0x37);
  EXPECT_EQ(buffer[10], 0x4B);
  EXPECT_EQ(buffer[11], 0xEE);  // nothing written beyond the checksum
}

TEST(Crc16Modbus, AppendWithoutRoomForTheChecksumWritesNothing) {
  std::vector<std::uint8_t> buffer = bytesOf("12345");
  // Two of the five bytes must stay free, so n may be 3 at most and 4 is the first refused value.
  for (std::size_t n : {4u, 5u, 100u}) {
    EXPECT_FALSE(appendCrc16Modbus(buffer, n)) << n;
    EXPECT_EQ(buffer, bytesOf("12345")) << n;
  }
  std::vector<std::uint8_t> none;
  EXPECT_FALSE(appendCrc16Modbus(none, 0));
  std::vector<std::uint8_t> two(2, 0);
  // With n = 0 no data is covered, so the start value 0xFFFF is what fills the buffer.
  EXPECT_EQ(appendCrc16Modbus(two, 0), 0xFFFF);
  EXPECT_EQ(two, (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

}  // namespace
