// The pages' tests read bytes as a browser does; these cases keep that reading honest.
#include "report/browser_decoding_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserDecoding, MarkThenMetaThenTheWesternCodePage) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QByteArray encoding;
  };
  const QByteArray mueller = "M\xc3\xbcller";
  const QByteArray late = "<html>" + QByteArray(1024, ' ') + "<meta charset='utf-8'>";
  const Case cases[] = {
      {"nothing said", "<p>" + mueller, "windows-1252"},
      {"mark", "\xEF\xBB\xBF<p>" + mueller, "UTF-8"},
      {"mark over meta", "\xEF\xBB\xBF<meta charset='windows-1252'>", "UTF-8"},
      {"meta charset", "<META CHARSET = \"UTF-8\">", "UTF-8"},
      {"http-equiv", "<meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>",
       "windows-1252"},
      {"latin-1 is the western code page", "<meta charset=iso-8859-1>", "windows-1252"},
      {"meta past the first 1024 bytes", late, "windows-1252"},
      {"qt's edited documents", "<html><head><meta charset=\"utf-8\" />", "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(browserEncoding(c.bytes), c.encoding);
  }
  EXPECT_EQ(browserText("<p>" + mueller), QString::fromUtf8("<p>M\xc3\x83\xc2\xbcller"));
  EXPECT_EQ(browserText("\xEF\xBB\xBF<p>" + mueller), QString::fromUtf8("<p>M\xc3\xbcller"));
}

}  // namespace
