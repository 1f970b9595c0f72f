// The HTML editing view: an unchanged document saves its bytes, an edited one the edit.
#include "platform/browser/html_edit_view.h"

#include "platform/browser/browser_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Single quotes, CR LF, blank lines, odd spacing: nothing that a rewrite would keep.
const QByteArray kPage =
    "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01//EN'>\r\n<html>\r\n<body>\r\n\r\n"
    "<p   class='x'>Patient  ANN</p>\r\n<img src='Graph0101240000.bmp' width='30'>\r\n"
    "</body>\r\n</html>\r\n";

// Each test starts with its own temporary folder in which report.html holds kPage. The view starts
// empty; a test loads the file itself.
class HtmlEditViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    write("report.html", kPage);
  }
  QString folder() const { return m_dir.path(); }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  void write(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    // A failed ASSERT returns from this helper only, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // A file that cannot be opened reads as empty, so a comparison with kPage fails cleanly.
  QByteArray read(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Inserts at the end through a cursor on the document instead of sending key events. The
  // insertion sets the document's modified flag, which is what IsDirty reads.
  void type(const QString& text) {
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
  }

  HtmlEditView view;

 private:
  QTemporaryDir m_dir;
};

TEST_F(HtmlEditViewTest, UnchangedDocumentIsSavedByteForByte) {
  view.LoadDocument(path("report.html"));
  EXPECT_EQ(view.CurrentDocumentPath(), path("report.html"));
  EXPECT_TRUE(view.document()->toPlainText().contains("Patient ANN"));
  EXPECT_FALSE(view.IsDirty());
  // Saves over the loaded file itself, then to a new name in browse mode; both must give the
  // original bytes, since neither step is an edit.
  view.SaveDocument(path("report.html"));
  view.setBrowseMode(true);
  view.SaveDocument(path("copy.htm"));
  EXPECT_EQ(read("report.html"), kPage);
  EXPECT_EQ(read("copy.htm"), kPage);
  // Saving under another name does not move the current path; only a load does.
  EXPECT_EQ(view.CurrentDocumentPath(), path("report.html"));
}

TEST_F(HtmlEditViewTest, EditedDocumentIsSavedAsEditedWithItsPictureReference) {
  view.LoadDocument(path("report.html"));
  type("Seen by Dr. Rao");
  EXPECT_TRUE(view.IsDirty());
  view.SaveDocument(path("report.html"));
  EXPECT_FALSE(view.IsDirty());
  // The document is clean by now, so this save writes the bytes kept from the first save rather
  // than calling toHtml again. The last check compares the two files.
  view.SaveDocument(path("copy.htm"));
  const QByteArray saved = read("report.html");
  EXPECT_NE(saved, kPage);
  EXPECT_TRUE(saved.contains("Seen by Dr. Rao"));
  EXPECT_TRUE(saved.contains("Patient ANN"));
  // The double quotes show that the markup was rewritten, since kPage uses single ones. The
  // picture's name must still be the relative one, not a path into the temporary folder.
  EXPECT_TRUE(saved.contains("src=\"Graph0101240000.bmp\""));
  EXPECT_EQ(read("copy.htm"), saved);
}

TEST_F(HtmlEditViewTest, LoadingAnotherDocumentForgetsTheEdit) {
  view.LoadDocument(path("report.html"));
  type("draft");
  write("other.html", "<p>other</p>\r\n");
  view.LoadDocument(path("other.html"));
  // The load replaces both the text and the kept bytes and clears the modified flag, so the draft
  // cannot reach the copy saved next.
  EXPECT_FALSE(view.IsDirty());
  view.SaveDocument(path("copy.htm"));
  EXPECT_EQ(read("copy.htm"), "<p>other</p>\r\n");
  EXPECT_EQ(view.CurrentDocumentPath(), path("other.html"));
}

TEST_F(HtmlEditViewTest, LoadingAgainReadsThePictureFromDiskAgain) {
  const auto writePicture = [&](QColor colour) {
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(colour);
    ASSERT_TRUE(image.save(path("Graph0101240000.bmp"), "BMP"));
  };
  // Fetches the picture through the document, as display does; a missing one gives an invalid
  // colour that matches neither red nor blue.
  const auto shown = [&] {
    const QImage image = view.document()
                             ->resource(QTextDocument::ImageResource, QUrl("Graph0101240000.bmp"))
                             .value<QImage>();
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
  };
  writePicture(Qt::red);
  view.LoadDocument(path("report.html"));
  // This lookup leaves the red picture in the document's cache, so the second load has something
  // stale to discard.
  EXPECT_EQ(shown(), QColor(Qt::red));
  writePicture(Qt::blue);
  view.LoadDocument(path("report.html"));
  EXPECT_EQ(shown(), QColor(Qt::blue));
}

TEST_F(HtmlEditViewTest, UnreadableFileRaisesAnErrorNamingItAndKeepsTheDocument) {
  view.LoadDocument(path("report.html"));
  try {
    view.LoadDocument(path("missing.html"));
    // Reached only if the load did not throw. FAIL records the failure and returns, so the catch
    // block cannot hide it.
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains(path("missing.html")));
  }
  // readHtmlFile throws before LoadDocument touches any state, so path and text are still those of
  // the first load.
  EXPECT_EQ(view.CurrentDocumentPath(), path("report.html"));
  EXPECT_TRUE(view.document()->toPlainText().contains("Patient ANN"));
}

TEST_F(HtmlEditViewTest, UnwritableFileRaisesAnErrorNamingItAndIsLeftAsItWas) {
  view.LoadDocument(path("report.html"));
  QDir(folder()).mkdir("folder");
  // The parent folder does not exist, so the file cannot even be opened for writing.
  const QString target = path("no such folder/copy.htm");
  try {
    view.SaveDocument(target);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains(target));
  }
  // Here the target name belongs to an existing folder, which must neither be replaced nor
  // removed.
  EXPECT_THROW(view.SaveDocument(path("folder")), RuntimeError);
  EXPECT_TRUE(QFileInfo(path("folder")).isDir());
}

TEST_F(HtmlEditViewTest, BrowseModeShowsWithoutEditing) {
  view.LoadDocument(path("report.html"));
  EXPECT_FALSE(view.BrowseMode());
  EXPECT_FALSE(view.editor()->isReadOnly());
  view.setBrowseMode(true);
  EXPECT_TRUE(view.BrowseMode());
  EXPECT_TRUE(view.editor()->isReadOnly());
  // Switching back must restore editing, so the mode is checked in both directions.
  view.setBrowseMode(false);
  EXPECT_FALSE(view.editor()->isReadOnly());
}

TEST_F(HtmlEditViewTest, SaveWithPromptSavesWhereTheOperatorChooses) {
  view.LoadDocument(path("report.html"));
  PdfPrintDialogs dialogs(path("unused.pdf"));
  // saveAnswer is still empty, which stands for a cancelled dialog, so SaveDocument returns before
  // writing. The folder is only the proposed starting point.
  view.SaveDocument(folder(), true);
  EXPECT_EQ(dialogs.saveDialogs, 1);
  EXPECT_EQ(dialogs.proposedPath, folder());

  dialogs.saveAnswer = path("chosen.htm");
  view.SaveDocument(folder(), true);
  EXPECT_EQ(read("chosen.htm"), kPage);
  // The two files are report.html from SetUp and chosen.htm; the cancelled save left none behind.
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 2);
}

}  // namespace
