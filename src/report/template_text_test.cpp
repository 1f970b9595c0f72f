// The template is read in the encoding it declares and the report written in the same one.
#include "report/template_text.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

// UTF-8 reports start with the byte-order mark, so that a browser never reads them in its code
// page, whatever the template declares; a template's own mark is not read as text.
TEST(TemplateText, Utf8WithItsMarkWhenNothingOrUtf8IsDeclared) {
  for (const QByteArray& head :
       {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("<meta charset='utf-8'>")}) {
    SCOPED_TRACE(head.toStdString());
    const TemplateText t = decodeTemplate(head + "<p>Caf\xc3\xa9</p>\r\n");
    EXPECT_EQ(t.text, QString::fromUtf8(head.startsWith('<') ? head : QByteArray()) +
                          QString::fromUtf8("<p>Café</p>\r\n"));
    EXPECT_EQ(encodeReport(QString::fromUtf8("Müller"), t.encoding), "\xEF\xBB\xBFM\xc3\xbcller");
  }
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
