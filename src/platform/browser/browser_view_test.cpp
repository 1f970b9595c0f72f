// The browser view: shows files from disk with their pictures, reads them again, prints them.
#include "platform/browser/browser_view.h"

#include "platform/browser/browser_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// Runs a real BrowserView on pages and pictures written to a temporary folder, then checks the
// document's plain text, a picture's pixel colour or the printed PDF. Tests that print create a
// PdfPrintDialogs before calling ExecWB; it replaces the dialog service until it goes out of
// scope, so no real dialog opens. GoogleTest builds a new fixture for each test, so neither files
// nor view state carry over.
class BrowserViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  void write(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    // A failed ASSERT leaves only this helper; the test goes on with the failure recorded.
    // Truncate lets a second write replace a longer page completely.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  void writePicture(const QString& name, QColor colour) {
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(colour);
    // BMP stores the pixels without loss, so the colour read back can be compared exactly.
    ASSERT_TRUE(image.save(path(name), "BMP"));
  }
  // Asks the document for the picture under the name used in the page. A missing picture gives an
  // invalid QColor, which differs from every expected colour, so the comparison fails.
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
  // Besides checking the start state, this makes the document load and cache the red picture; the
  // blue one expected later then shows that the cache was dropped.
  ASSERT_EQ(shownPicture("g.bmp"), QColor(Qt::red));

  // The file name stays the same, so only a fresh read from disk can turn the picture blue.
  writePicture("g.bmp", Qt::blue);
  write("page.html", "<p>second</p><img src='g.bmp'>");
  view.Refresh();
  EXPECT_TRUE(view.document()->toPlainText().contains("second"));
  EXPECT_EQ(shownPicture("g.bmp"), QColor(Qt::blue));

  write("page.html", "<p>third</p><img src='g.bmp'>");
  view.Navigate(path("page.html"));
  EXPECT_TRUE(view.document()->toPlainText().contains("third"));
}

TEST_F(BrowserViewTest, EmptyAddressAndMissingFile) {
  write("page.html", "<p>text</p>");
  view.Navigate(path("page.html"));
  // Coming from a page with text, this shows that an empty address clears the view and does not
  // merely skip loading.
  view.Navigate(QString());
  EXPECT_TRUE(view.document()->toPlainText().isEmpty());
  view.Navigate(path("missing.html"));
  // The name reaches the page through the error's description, which includes the path. Checking
  // the bare name avoids depending on the platform's separators.
  EXPECT_TRUE(view.document()->toPlainText().contains("missing.html"));
}

TEST_F(BrowserViewTest, CrLfLineEndsAreOneLineBreakAndTheDeclaredEncodingIsRead) {
  // The byte E9 is é in windows-1252 but is not valid UTF-8 before a space, so the expected text
  // appears only if the declared charset is used. The pre-wrap style keeps the line break from
  // collapsing into a space.
  write("page.html",
        "<html><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>"
        "</head><body><div style='white-space: pre-wrap'>Caf\xe9 Road\r\nTown</div></body></html>");
  view.Navigate(path("page.html"));
  EXPECT_EQ(view.document()->toPlainText(), QString::fromUtf8("Café Road\nTown"));
}

TEST_F(BrowserViewTest, PrintGoesThroughThePrintDialogToOneA4Page) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  writePicture("g.bmp", Qt::black);
  write("page.html", "<html><body><h1>Report of SMITH</h1><img src='g.bmp'></body></html>");
  view.Navigate(path("page.html"));
  // Its constructor installs it, so it must exist before ExecWB runs; its destructor brings Qt's
  // dialogs back.
  PdfPrintDialogs dialogs(path("out.pdf"));
  view.ExecWB(BrowserCommand::kPrint, BrowserCommandOption::kPromptUser);
  EXPECT_EQ(dialogs.printDialogs, 1);
  // The size was recorded as the dialog was called, so it is the one ExecWB set.
  EXPECT_EQ(dialogs.pageSizeOffered, QPageSize::A4);
  EXPECT_EQ(pdfPageCount(path("out.pdf")), 1);
  // A4 is 210 x 297 mm; at 72 points per 25.4 mm that is 595.3 x 841.9, shown rounded.
  EXPECT_EQ(pdfPageSize(path("out.pdf")), "595 x 842 pts (A4)");
  EXPECT_TRUE(pdfText(path("out.pdf")).contains("Report of SMITH"));
}

TEST_F(BrowserViewTest, CancelledPrintDialogPrintsNothing) {
  write("page.html", "<p>x</p>");
  view.Navigate(path("page.html"));
  PdfPrintDialogs dialogs(path("out.pdf"));
  dialogs.accept = false;
  view.ExecWB(BrowserCommand::kPrint, BrowserCommandOption::kPromptUser);
  EXPECT_EQ(dialogs.printDialogs, 1);
  // The replacement dialog sets the PDF path even when it refuses, so the absent file shows that
  // printing was never reached.
  EXPECT_FALSE(QFile::exists(path("out.pdf")));
}

TEST_F(BrowserViewTest, PrintPreviewAndUnknownCommands) {
  write("page.html", "<p>x</p>");
  view.Navigate(path("page.html"));
  PdfPrintDialogs dialogs(path("preview.pdf"));
  view.ExecWB(BrowserCommand::kPrintPreview, BrowserCommandOption::kPromptUser);
  EXPECT_EQ(dialogs.previews, 1);
  // A preview paints through its callback and does not ask for a printer first.
  EXPECT_EQ(dialogs.printDialogs, 0);
  EXPECT_TRUE(QFile::exists(path("preview.pdf")));
  // 42 is neither kPrint (6) nor kPrintPreview (7), so it falls to the throwing branch.
  EXPECT_THROW(view.ExecWB(42, BrowserCommandOption::kPromptUser), RuntimeError);
}

}  // namespace
