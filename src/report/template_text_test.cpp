// The template is read in the encoding it declares and the report written in the same one.
#include "report/template_text.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

TEST(TemplateText, Utf8WhenNothingIsDeclared) {
  const TemplateText t = decodeTemplate("<p>Caf\xc3\xa9</p>\r\n");
  EXPECT_EQ(t.text, QString::fromUtf8("<p>Café</p>\r\n"));
  EXPECT_EQ(encodeReport(QString::fromUtf8("Müller"), t.encoding), "M\xc3\xbcller");
}

TEST(TemplateText, TheDeclaredEncodingBothWays) {
  const QByteArray bytes =
      "<meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>\r\nCaf\xe9";
  const TemplateText t = decodeTemplate(bytes);
  EXPECT_TRUE(t.text.endsWith(QString::fromUtf8("Café")));
  EXPECT_EQ(encodeReport(QString::fromUtf8("Müller \u4e2d"), t.encoding), "M\xfcller &#20013;");
}

TEST(TemplateText, CarriageReturnsAndLineFeedsAreKept) {
  EXPECT_EQ(decodeTemplate("a\r\nb\nc\r").text, "a\r\nb\nc\r");
}

}  // namespace
