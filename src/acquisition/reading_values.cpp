/*
 * Turns echo positions into distance texts, and a frame of samples into comma-joined text. A
 * velocity first becomes millimetres per sample, which scales the positions before the calibration
 * factor is added. Nothing here keeps state, so results depend on the arguments alone.
 */
#include "acquisition/reading_values.h"

#include "calc/number_format.h"

double mmPerSample(double dVelocity) { return dVelocity * 10 / 200000; }

ReadingCells readingCells(const QString& sEyeType, const std::array<short, 3>& nEchoPos,
                          double dMmPerSample, double dCalibFactor) {
  const double m = dMmPerSample;
  const double cf = dCalibFactor;
  const double e1 = nEchoPos[0];
  const double e2 = nEchoPos[1];
  const double e3 = nEchoPos[2];
  const double al = e3 * m + cf;
  if (sEyeType == QLatin1String("Aphakic"))
    return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), calc::generalNumber(al)};

  double lens = 0;
  QString sLens;
  // The lens thickness is fixed here, so echo 2 is not read; a filled sLens selects this path
  // below.
  if (sEyeType == QLatin1String("Pseudo(PMMA)") || sEyeType == QLatin1String("Pseudo(Acrylic)")) {
    lens = 0.7;
    sLens = QStringLiteral("0.7");
  } else if (sEyeType == QLatin1String("Pseudo(Silicon)")) {
    lens = 0.9;
    sLens = QStringLiteral("0.9");
  }
  if (!sLens.isEmpty()) {
    const double acd = e1 * m + cf;
    // The factor cancels out of VIT: echoes 40 and 300 at 0.07635 with lens 0.9 give 22.905 -
    // 3.054 - 0.9 = 18.951.
    return {calc::generalNumber(acd), sLens, calc::generalNumber(al - (e1 * m + cf + lens)),
            calc::generalNumber(al)};
  }
  const double lt = e2 * m - e1 * m + cf;
  // Any other eye type text lands here. Only a negative LT becomes "0.00"; an exact zero goes
  // through generalNumber.
  return {calc::generalNumber(e1 * m + cf),
          lt < 0 ? QStringLiteral("0.00") : calc::generalNumber(lt),
          calc::generalNumber(e3 * m - e2 * m + cf), calc::generalNumber(al)};
}

ReadingCells manualReadingCells(short nEcho3Pos, double dMmPerSample, double dCalibFactor) {
  return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
          calc::generalNumber(nEcho3Pos * dMmPerSample + dCalibFactor)};
}

void appendWaveCsv(QString& sWaveCsv, uint8_t sample) {
  if (!sWaveCsv.isEmpty()) sWaveCsv += QLatin1Char(',');
  sWaveCsv += QString::number(sample);
}

QString waveCsv(const uint8_t* frame) {
  QString s;
  // Three digits and a comma at most per sample.
  s.reserve(qsizetype{501} * 4);
  // Reads index 500 too, so frame must hold at least 501 bytes.
  for (int i = 0; i <= 500; ++i) appendWaveCsv(s, frame[i]);
  return s;
}

bool isLinkClosed(const QString& sStatusCaption) {
  qsizetype begin = 0;
  qsizetype end = sStatusCaption.size();
  while (begin < end && sStatusCaption[begin] == QLatin1Char(' ')) ++begin;
  while (end > begin && sStatusCaption[end - 1] == QLatin1Char(' ')) --end;
  return QStringView(sStatusCaption).sliced(begin, end - begin) == QLatin1String("COMM Close");
}
