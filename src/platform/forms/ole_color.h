// Colours in the forms runtime's &H00BBGGRR form and their conversion to Qt.
#pragma once

#include <QColor>

#include <cstdint>

using OleColor = std::uint32_t;  // 0x00BBGGRR: red in the low byte

inline QColor toQColor(OleColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline OleColor toOleColor(const QColor& c) {
  return OleColor(c.red()) | (OleColor(c.green()) << 8) | (OleColor(c.blue()) << 16);
}

namespace OleColors {
constexpr OleColor kBlack = 0x000000;
constexpr OleColor kWhite = 0xFFFFFF;
constexpr OleColor kRed = 0x0000FF;
constexpr OleColor kGreen = 0x00FF00;
constexpr OleColor kBlue = 0xFF0000;
constexpr OleColor kYellow = 0x00FFFF;
}  // namespace OleColors
