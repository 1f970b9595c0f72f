// CRC-16/MODBUS, the checksum of the polled exchange with the probe unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// CRC-16/MODBUS of the bytes: initial value 0xFFFF, reflected polynomial 0xA001, no final XOR.
// Over the ASCII digits "123456789" it is 0x4B37.
std::uint16_t crc16Modbus(std::span<const std::uint8_t> bytes);

// The CRC of the first n bytes of the buffer, also written behind them: the low byte at n, the
// high byte at n + 1. Empty, and the buffer untouched, when it has no room for both.
std::optional<std::uint16_t> appendCrc16Modbus(std::span<std::uint8_t> buffer, std::size_t n);
