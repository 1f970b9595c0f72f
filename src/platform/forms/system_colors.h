// The runtime's system colours (&H80000000 plus a colour index) resolved against Qt's palette.
#pragma once

#include "platform/forms/ole_color.h"

#include <QColor>

constexpr bool isSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }

// The colour to paint: an &H00BBGGRR value as it is, a system colour from the application palette.
QColor resolveOleColor(OleColor color);
