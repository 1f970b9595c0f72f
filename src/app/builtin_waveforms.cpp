// The built-in waveforms: a transmit pulse and three echoes on a low noise floor.
#include "app/builtin_waveforms.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kSamples = 501;

struct Echo {
  int position;
  int peak;
};

QString waveform(const std::array<Echo, 3>& echoes, int seed) {
  QStringList values;
  values.reserve(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    double v = 6 + (i * 7 + seed * 13) % 11;       // noise floor
    if (i < 22) v = std::max(v, 190.0 - 8.0 * i);  // transmit pulse, below the echo threshold
    for (const Echo& e : echoes) {
      const int d = i - e.position;
      if (d >= 0 && d < 14) v = std::max(v, e.peak * std::exp(-0.35 * d) * (d % 2 ? 0.8 : 1.0));
    }
    if (i == kSamples - 1) v = 0;
    values << QString::number(std::clamp(int(std::lround(v)), 0, 255));
  }
  return values.join(QLatin1Char(','));
}

}  // namespace

QString builtInWaveform(int which) {
  if (which == 2) return waveform({{{44, 236}, {118, 228}, {306, 250}}}, 2);
  return waveform({{{41, 240}, {112, 232}, {299, 252}}}, 1);
}
