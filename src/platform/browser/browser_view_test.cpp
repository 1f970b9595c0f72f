// The browser view: shows files from disk with their pictures, reads them again, prints them.
#include "platform/browser/browser_view.h"

#include "platform/browser/browser_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Gives each test a fresh view and a temporary folder of its own. Tests write pages and pictures
// into the folder, navigate the view to them and then look at the document, or at the PDF that
// PdfPrintDialogs makes of it.
class BrowserViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  // Replaces a file of the same name, which lets a test change a page under an address already
  // shown.
  void write(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  void writePicture(const QString& name, QColor colour) {
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(colour);
    ASSERT_TRUE(image.save(path(name), "BMP"));
  }
  // Asks the document for the picture by the name the page uses. One pixel is enough, as
  // writePicture fills the whole image with one colour. A picture that was not found gives an
  // invalid QColor, which equals none of the expected colours.
  QColor shownPicture(const QString& name) const {
    const QImage image =
        view.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
  }

  BrowserView view;

 private:
  QTemporaryDir m_dir;
};

TEST_F(BrowserViewTest, ShowsTheFileWithThePictureBesideIt) {
  writePicture("Graph0101240000.bmp", Qt::red);
  write("page.html", "<html><body><p>Patient ANN</p><img src='Graph0101240000.bmp'></body></html>");
  view.Navigate(path("page.html"));
  EXPECT_EQ(view.LocationURL(), path("page.html"));
  EXPECT_TRUE(view.document()->toPlainText().contains("Patient ANN"));
  EXPECT_EQ(shownPicture("Graph0101240000.bmp"), QColor(Qt::red));
  // A file: URL names the same file.
  view.Navigate(QUrl::fromLocalFile(path("page.html")).toString());
  EXPECT_TRUE(view.document()->toPlainText().contains("Patient ANN"));
}

TEST_F(BrowserViewTest, NavigatingAgainAndRefreshReadTheFileAndPictureFromDisk) {
  writePicture("g.bmp", Qt::red);
  write("page.html", "<p>first</p><img src='g.bmp'>");
  view.Navigate(path("page.html"));
  // Makes sure the red picture has been loaded once, so that blue after Refresh proves a new read
  // and not a first one.
  ASSERT_EQ(shownPicture("g.bmp"), QColor(Qt::red));

  writePicture("g.bmp", Qt::blue);
  write("page.html", "<p>second</p><img src='g.bmp'>");
  view.Refresh();
  EXPECT_TRUE(view.document()->toPlainText().contains("second"));
  EXPECT_EQ(shownPicture("g.bmp"), QColor(Qt::blue));

  // Only the text changes here: the same address given to Navigate again must read the file anew,
  // as Refresh does.
  write("page.html", "<p>third</p><img src='g.bmp'>");
  view.Navigate(path("page.html"));
  EXPECT_TRUE(view.document()->toPlainText().contains("third"));
}

TEST_F(BrowserViewTest, EmptyAddressAndMissingFile) {
  write("page.html", "<p>text</p>");
  // A page with text is shown first; otherwise the empty document after the empty address would
  // prove nothing.
  view.Navigate(path("page.html"));
  view.Navigate(QString());
  EXPECT_TRUE(view.document()->toPlainText().isEmpty());
  view.Navigate(path("missing.html"));
  // A missing file does not throw out of Navigate: the error page carries the file's name.
  EXPECT_TRUE(view.document()->toPlainText().contains("missing.html"));
}

TEST_F(BrowserViewTest, CrLfLineEndsAreOneLineBreakAndTheDeclaredEncodingIsRead) {
  // The byte E9 is é in windows-1252 but malformed on its own in UTF-8, so the expected text
  // appears only if the declared charset is used. The pre-wrap style keeps line breaks, which HTML
  // would otherwise fold into a space, so a CR LF counted twice would show as an extra line.
  write("page.html",
        "<html><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>"
        "</head><body><div style='white-space: pre-wrap'>Caf\xe9 Road\r\nTown</div></body></html>");
  view.Navigate(path("page.html"));
  EXPECT_EQ(view.document()->toPlainText(), QString::fromUtf8("Café Road\nTown"));
}

TEST_F(BrowserViewTest, PrintGoesThroughThePrintDialogToOneA4Page) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  writePicture("g.bmp", Qt::black);
  // A table of small numbers, as a report prints its refraction tables: font size 1 with the
  // fifth row one size larger.
  write("page.html",
        "<html><body style='font-size: 9pt'><p><b>Report of SMITH</b></p><img src='g.bmp'>"
        "<table><tr><td><font size='1'>19.00 <br> 19.50 <br> 20.00 <br> 20.50 <br> </font>"
        "<font size='2'>21.00</font><font size='1'><br> 21.50 <br> 22.00 <br> 22.50 <br> 23.00 "
        "<br> </font></td></tr></table></body></html>");
  view.Navigate(path("page.html"));
  // Stands in for the real dialogs until the end of the test and sends the output to out.pdf.
  PdfPrintDialogs dialogs(path("out.pdf"));
  view.ExecWB(BrowserCommand::kPrint, BrowserCommandOption::kPromptUser);
  EXPECT_EQ(dialogs.printDialogs, 1);
  EXPECT_EQ(dialogs.pageSizeOffered, QPageSize::A4);
  EXPECT_EQ(pdfPageCount(path("out.pdf")), 1);
  EXPECT_EQ(pdfPageSize(path("out.pdf")), "595 x 842 pts (A4)");
  EXPECT_TRUE(pdfText(path("out.pdf")).contains("Report of SMITH"));

  // On paper the numbers keep the size the view shows them at beside the name: at least 6 pt high
  // and half the name's height, the fifth row higher than its neighbours.
  const std::vector<PdfWord> words = pdfWords(path("out.pdf"));
  // Gives 0 unless the word occurs exactly once, so a missing or repeated number fails the checks
  // below instead of being measured by a wrong box.
  const auto height = [&](const char* text) {
    const std::vector<PdfWord> found = pdfWordsOf(words, text);
    return found.size() == 1 ? found[0].box.height() : 0.0;
  };
  const double name = height("SMITH");
  // The box runs from ascent to descent, so 9 pt text comes out higher than 9 points.
  EXPECT_GT(name, 9);
  for (const char* number :
       {"19.00", "19.50", "20.00", "20.50", "21.00", "21.50", "22.00", "22.50", "23.00"}) {
    EXPECT_GE(height(number), 6) << number;
    // This bound is the stricter one only when the name is higher than 12 points; below that the 6
    // point minimum decides.
    EXPECT_GE(height(number), name / 2) << number;
  }
  EXPECT_GT(height("21.00"), height("20.50"));
  EXPECT_GT(height("21.00"), height("21.50"));
}

TEST_F(BrowserViewTest, DocumentSizesItsTextInPointsOfTheViewsFont) {
  // Holds before any page is loaded, so the default font comes from the view and not from a page.
  EXPECT_DOUBLE_EQ(view.document()->defaultFont().pointSizeF(), view.Font().size);
  FontAttributes font = view.Font();
  font.size = 12;
  // Set before Navigate: the new size has to survive the clearing and reloading of the document.
  view.setFont(font);
  write("page.html", "<p>text</p>");
  view.Navigate(path("page.html"));
  EXPECT_DOUBLE_EQ(view.document()->defaultFont().pointSizeF(), 12);
  EXPECT_EQ(view.document()->defaultFont().family(), view.browser()->font().family());
}

TEST_F(BrowserViewTest, PageALittleLongerThanOneIsShrunkOntoItAsFarAsItsSmallestTextStaysLegible) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  writePicture("g.bmp", Qt::black);
  struct Case {
    // One picture fits. Two need 1000 pixels plus the MARK line, slightly over 970, so the page is
    // shrunk unless the tiny text forbids it. Five need 2500, too much to shrink, and as no two
    // fit together at full size they take five pages.
    int pictures;  // each 500 pixels high; the page's text area holds 970
    bool smallText;
    int pages;
    bool shrunk;
  };
  // Height of MARK at full size, taken from the first case, which therefore has to be one that is
  // not shrunk.
  double fullSize = 0;
  for (const Case& c : {Case{1, false, 1, false}, Case{2, false, 1, true}, Case{2, true, 2, false},
                        Case{5, false, 5, false}}) {
    SCOPED_TRACE(testing::Message() << c.pictures << " pictures, small text " << c.smallText);
    QByteArray page = "<html><body style='font-size: 9pt'><p>MARK";
    if (c.smallText) page += " <font size='1'>tiny</font>";
    page += "</p>";
    // The width and height attributes stretch the 30 by 20 picture, so the page's length does not
    // depend on the file.
    for (int i = 0; i < c.pictures; ++i)
      page += "<p><img src='g.bmp' width='300' height='500'></p>";
    write("page.html", page + "</body></html>");
    view.Navigate(path("page.html"));
    PdfPrintDialogs dialogs(path("out.pdf"));
    view.ExecWB(BrowserCommand::kPrint, BrowserCommandOption::kPromptUser);
    EXPECT_EQ(pdfPageCount(path("out.pdf")), c.pages);
    const std::vector<PdfWord> mark = pdfWordsOf(pdfWords(path("out.pdf")), "MARK");
    // Stops the test here, because the checks below read mark[0].
    ASSERT_EQ(mark.size(), 1u);
    if (fullSize == 0) fullSize = mark[0].box.height();
    if (c.shrunk) {
      // The bounds leave out rounding at the top and excessive shrinking at the bottom: fitting
      // 1000 pixels into 970 alone takes a factor of 0.97, and the MARK line lowers it further.
      EXPECT_LT(mark[0].box.height(), 0.99 * fullSize);
      EXPECT_GT(mark[0].box.height(), 0.8 * fullSize);
    } else {
      EXPECT_NEAR(mark[0].box.height(), fullSize, 0.01);
    }
  }
}

TEST_F(BrowserViewTest, CancelledPrintDialogPrintsNothing) {
  write("page.html", "<p>x</p>");
  view.Navigate(path("page.html"));
  PdfPrintDialogs dialogs(path("out.pdf"));
  dialogs.accept = false;
  view.ExecWB(BrowserCommand::kPrint, BrowserCommandOption::kPromptUser);
  EXPECT_EQ(dialogs.printDialogs, 1);
  // The dialog has already set the output file name, but QPrinter creates the file only when
  // painting begins.
  EXPECT_FALSE(QFile::exists(path("out.pdf")));
}

TEST_F(BrowserViewTest, PrintPreviewAndUnknownCommands) {
  write("page.html", "<p>x</p>");
  view.Navigate(path("page.html"));
  PdfPrintDialogs dialogs(path("preview.pdf"));
  view.ExecWB(BrowserCommand::kPrintPreview, BrowserCommandOption::kPromptUser);
  EXPECT_EQ(dialogs.previews, 1);
  // The preview paints through its own callback and must not open the print dialog as well.
  EXPECT_EQ(dialogs.printDialogs, 0);
  EXPECT_TRUE(QFile::exists(path("preview.pdf")));
  EXPECT_THROW(view.ExecWB(42, BrowserCommandOption::kPromptUser), RuntimeError);
}

}  // namespace
