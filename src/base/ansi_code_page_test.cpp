// The Windows-1252 code page in both directions.
#include "base/ansi_code_page.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiCodePage, Windows1252BothWays) {
  EXPECT_EQ(toAnsi(QStringLiteral("M\u00fcller \u20ac5 \u201cq\u201d")), QByteArray("M\xfcller \x80"
                                                                                    "5 \x93q\x94"));
  EXPECT_EQ(fromAnsi(QByteArray("\x80\x9f\xe9")), QStringLiteral("\u20ac\u0178\u00e9"));
  // Characters outside the code page become one "?" each, also outside the basic plane.
  EXPECT_EQ(toAnsi(QStringLiteral("a\u4e2db\U0001F600c")), QByteArray("a?b?c"));
  // Every byte survives a round trip, the five undefined ones included.
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(AnsiCodePage, ExactConversionRefusesWhatTheCodePageLacks) {
  EXPECT_EQ(toAnsiExactly(QStringLiteral("\u20ac\u2019\u00e9")), QByteArray("\x80\x92\xe9"));
  EXPECT_EQ(toAnsiExactly(QString()), QByteArray());
  // A "?" of the text itself is a character of the code page.
  EXPECT_EQ(toAnsiExactly(QStringLiteral("?")), QByteArray("?"));
  for (const QString& text :
       {QStringLiteral("a\u4e2d"), QStringLiteral("\U0001F600"), QStringLiteral("\u0080")}) {
    EXPECT_FALSE(toAnsiExactly(text)) << text.toStdString();
  }
}

}  // namespace
