// The values of one captured reading: millimetre factor, distance cells and the frame text.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Millimetres per sample position for an average velocity in metres per second (1548 gives
// 0.0774): dMmPerSample.
double mmPerSample(double dVelocity);

// The texts of the columns ACD, LT, VIT and AL of one reading row.
struct ReadingCells {
  QString sAcd;
  QString sLt;
  QString sVit;
  QString sAl;
  bool operator==(const ReadingCells&) const = default;
};

// The distances by eye type (the text of the eye-type list) from the echo positions nEchoPos,
// dMmPerSample and the calibration factor added to every distance.
ReadingCells readingCells(const QString& sEyeType, const std::array<short, 3>& nEchoPos,
                          double dMmPerSample, double dCalibFactor);
// The distances of a new reading in manual capture: "0", "0", "0" and the axial length.
ReadingCells manualReadingCells(short nEcho3Pos, double dMmPerSample, double dCalibFactor);

// Appends one sample to the frame text sWaveCsv ("," between values).
void appendWaveCsv(QString& sWaveCsv, uint8_t sample);
// The frame text of positions 0 to 500 of a frame: 501 values joined by ",".
QString waveCsv(const uint8_t* frame);

// Whether the status label's caption, without blanks at either end, is the closed link.
bool isLinkClosed(const QString& sStatusCaption);
