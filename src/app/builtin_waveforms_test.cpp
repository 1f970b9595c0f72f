// The built-in waveforms behind the hidden button.
#include "app/builtin_waveforms.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(BuiltInWaveforms, TwoFramesOf501SamplesEndingAtZero) {
  EXPECT_NE(builtInWaveform(1), builtInWaveform(2));
  for (int which : {1, 2}) {
    const QStringList values = builtInWaveform(which).split(QLatin1Char(','));
    ASSERT_EQ(values.size(), 501);
    EXPECT_EQ(values.last(), "0");
    int strong = 0;
    for (const QString& v : values) {
      bool ok = false;
      const int n = v.toInt(&ok);
      EXPECT_TRUE(ok && n >= 0 && n <= 255) << v.toStdString();
      // The pulse starts at 190 and an echo's second sample reaches at most 252 × 0.705 × 0.8 ≈
      // 142, so the count comes from the echo peaks themselves: 240, 232 and 252 in waveform 1.
      if (n >= 204) ++strong;
    }
    EXPECT_GE(strong, 3);  // three echoes stand out
  }
}

}  // namespace
