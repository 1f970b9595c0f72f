// Colours in the forms runtime's &H00BBGGRR form.
#pragma once

#include <cstdint>

using OleColor = std::uint32_t;  // 0x00BBGGRR: red in the low byte

namespace OleColors {
constexpr OleColor kBlack = 0x000000;
constexpr OleColor kWhite = 0xFFFFFF;
constexpr OleColor kRed = 0x0000FF;
constexpr OleColor kGreen = 0x00FF00;
constexpr OleColor kBlue = 0xFF0000;
constexpr OleColor kYellow = 0x00FFFF;
}  // namespace OleColors
