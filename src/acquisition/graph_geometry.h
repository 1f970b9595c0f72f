// Coordinates of the A-scan graph: user scale, sample heights, millimetre scale, stored traces.
#pragma once

#include <QString>

#include <vector>

// The user coordinate system of both graph pictures and the fixed heights drawn on it.
struct GraphScale {
  static constexpr int kLeft = 0;
  static constexpr int kRight = 500;
  static constexpr int kBottom = 0;
  static constexpr int kBaseLine = 20;  // zero level of the samples
  static constexpr int kTop = 320;      // kBaseLine + 300
  static constexpr int kLargestSampleY = 275;
  static constexpr double kReferenceLineY = 0.8 * kLargestSampleY;  // 220: sample value 200
  static constexpr double kMmPerPosition = 0.0775;  // the scale's millimetres per position
  static constexpr int kLastScaleMm = 500;          // marks are placed for 0 to 500 mm
  static constexpr double kAlxTextX = kRight - 140;
  static constexpr double kAlxTextY = kTop - 20;
  static constexpr double kTickTextY = 25;
  static constexpr double kNumberTextY = 15;
};

// Height of a sample value on the graph.
inline double sampleY(double value) { return value + GraphScale::kBaseLine; }
// Left edge of the tick "|" of millimetre m.
inline double scaleTickX(int m) { return m / GraphScale::kMmPerPosition; }
// Whether millimetre m carries a number.
inline bool scaleHasNumber(int m) { return m % 5 == 0; }
// Left edge of the number of millimetre m.
inline double scaleNumberX(int m) { return m / GraphScale::kMmPerPosition - 3; }
// The number of millimetre m as printed: a blank for the sign, the digits and a trailing blank.
QString scaleNumberText(int m);
// Whether a text starting at x can show inside the picture (it starts left of the right edge).
inline bool startsInsideGraph(double x) { return x <= GraphScale::kRight; }

// The trace of a stored Data text: the height of each point from position 0 on, one per piece
// between "," (at most 501); each is the piece's leading number rounded to the nearest integer
// (halves to even; 0 without a number) plus the base line. An empty text gives no point.
std::vector<double> storedTraceY(const QString& sData);

// The leading number of a text (blanks before it are skipped), 0 when it does not begin with one.
double leadingNumber(QStringView text);
