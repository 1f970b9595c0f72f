// The runtime's colours in Qt: plain &H00BBGGRR values and system colours (&H80000000 plus an
// index) resolved against Qt's palette.
#pragma once

#include "base/ole_color.h"

#include <QColor>

inline QColor toQColor(OleColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline OleColor toOleColor(const QColor& c) {
  return OleColor(c.red()) | (OleColor(c.green()) << 8) | (OleColor(c.blue()) << 16);
}

constexpr bool isSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }

// The colour to paint: an &H00BBGGRR value as it is, a system colour from the application palette.
QColor resolveOleColor(OleColor color);
