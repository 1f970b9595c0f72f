/*
 * Computes the CRC bit by bit, without a table, and can store it behind the data.
 */
#include "acquisition/crc16_modbus.h"

std::uint16_t crc16Modbus(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      const bool dropped = crc & 1;
      crc >>= 1;
      if (dropped) crc ^= 0xA001;
    }
  }
  return crc;
}

std::optional<std::uint16_t> appendCrc16Modbus(std::span<std::uint8_t> buffer, std::size_t n) {
  // The size is tested first because size() - 2 is unsigned and would wrap for shorter buffers.
  if (buffer.size() < 2 || n > buffer.size() - 2) return std::nullopt;
  const std::uint16_t crc = crc16Modbus(buffer.first(n));
  buffer[n] = static_cast<std::uint8_t>(crc & 0xFF);
  buffer[n + 1] = static_cast<std::uint8_t>(crc >> 8);
  return crc;
}
