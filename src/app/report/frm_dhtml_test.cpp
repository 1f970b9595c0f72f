// The report viewer: layout, activation, Save, Edit, Exit, printing and the hidden buttons, with
// a report made by the main window.
#include "app/report/printed_report_test_support.h"
#include "app/report/report_test_support.h"
#include "platform/system/registry_store_test_support.h"
#include "report/report_files.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Makes reports through the main window, as the operator does, so the viewer is tested with the
// file, the name and the activation it gets in use.
class ViewerTest : public ReportTest {
 protected:
  // A report of the examination, shown in the viewer and activated.
  frmDhtml& report(frmPatn& w) {
    w.cmdGenerateReport.click();
    frmDhtml* viewer = w.reportViewer();
    EXPECT_NE(viewer, nullptr);
    // The views are filled and laid out on activation, which arrives through the event loop after
    // the click; checks made earlier would see an unfinished window. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_TRUE(waitForActivation(reportPath()));
    return *viewer;
  }
  // The typed name in capitals, an underscore and the date in the system's locale. It depends on
  // the patient and the day but not on the time, so a second report on the same day has the same
  // copy name.
  QString copyName() const {
    return "ANN SMITH_" + report::reportNameDate(kDay, QLocale::system()) + ".htm";
  }
  // True when a lies in front of b (both in the same window).
  static bool inFront(const Control& a, const Control& b) {
    // Qt keeps sibling widgets in stacking order in the parent's child list, the topmost last, so
    // the higher index lies in front.
    const QObjectList& order = a.widget()->parentWidget()->children();
    return order.indexOf(a.widget()) > order.indexOf(b.widget());
  }
  // Picks the error boxes of one handler by the place named in their text. The comparison is case
  // sensitive, so the handler must be spelled as the box spells it.
  std::vector<QString> viewerReports(const QString& handler) const {
    std::vector<QString> texts;
    for (const MessageRequest& box : messages.shown)
      if (box.text.contains(".frmDhtml." + handler + " at line 0")) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(ViewerTest, FirstShowingOfAReport) {
  auto w = examination();
  frmDhtml& v = report(*w);
  EXPECT_EQ(v.Caption(), "Print ?");
  EXPECT_TRUE(v.widget()->isVisible());
  EXPECT_TRUE(v.widget()->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(v.BackColor(), 0xF4F4F4u);
  EXPECT_EQ(v.Label1.Caption(), "Print ?");

  struct Button {
    const CommandButton& button;
    const char* caption;
    bool visible;
    bool enabled;
  };
  // Edit, Save As, Mail It and Page Setup are both hidden and disabled at first, which is why
  // other tests call their handlers directly instead of clicking.
  for (const Button& b :
       {Button{v.cmdSave, "&Save", true, true}, Button{v.cmdPrint, "&Print", true, true},
        Button{v.cmdExit, "&Exit", true, true}, Button{v.cmdEdit, "Edit", false, false},
        Button{v.cmdSaveAs, "Save As", false, false}, Button{v.cmdMailIt, "Mail It", false, false},
        Button{v.IsBPageSetup, "Page Setup", false, false}}) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.button.Caption(), b.caption);
    EXPECT_EQ(b.button.Visible(), b.visible);
    EXPECT_EQ(b.button.Enabled(), b.enabled);
  }

  // The editor view holds the report, in front of the browser view, which shows the same file.
  EXPECT_EQ(v.DHTMLEdit1.CurrentDocumentPath(), reportPath());
  EXPECT_EQ(sReportPath, reportPath());
  EXPECT_TRUE(inFront(v.DHTMLEdit1, v.wBrow));
  EXPECT_TRUE(v.DHTMLEdit1.Visible());
  EXPECT_TRUE(v.wBrow.Visible());
  EXPECT_FALSE(v.DHTMLEdit1.BrowseMode());
  EXPECT_TRUE(v.DHTMLEdit1.document()->toPlainText().contains("Ann Smith"));
  EXPECT_TRUE(v.wBrow.document()->toPlainText().contains("Ann Smith"));

  // Laid out to the window below the header.
  EXPECT_EQ(v.pctHeader.Width(), v.Width());
  // Both views get the same rectangle, so the one in front covers the other completely and the
  // stacking order decides what the operator sees.
  for (const Control* view : std::initializer_list<const Control*>{&v.wBrow, &v.DHTMLEdit1}) {
    EXPECT_EQ(view->Left(), 15);
    EXPECT_EQ(view->Top(), 405);
    EXPECT_EQ(view->Width(), v.Width());
    EXPECT_EQ(view->Height(), v.Height() - 500);
  }
  EXPECT_TRUE(messages.shown.empty());
}

// An unedited report must be saved byte for byte. Writing it out again from the editor's document
// would change the markup even though the text stayed the same.
TEST_F(ViewerTest, SaveRightAfterAReportWritesBothFilesWithTheReportsBytes) {
  auto w = examination();
  frmDhtml& v = report(*w);
  // Read before the click, because Save writes this file too and a later reading would compare the
  // result with itself.
  const QByteArray generated = readFile("ascanReport.html");
  v.cmdSave.click();

  EXPECT_EQ(readFile("ascanReport.html"), generated);
  EXPECT_EQ(readFile(copyName()), generated);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Report saved successfully " + path(copyName()));
  EXPECT_EQ(messages.shown[0].title, appTitle());
  EXPECT_EQ(messages.shown[0].buttons, MsgBoxStyle::vbOKOnly);

  EXPECT_FALSE(v.cmdSave.Enabled());
  EXPECT_TRUE(v.cmdEdit.Enabled());
  // Save enables Edit but leaves it hidden, so the operator gets no way back into editing from the
  // window itself.
  EXPECT_FALSE(v.cmdEdit.Visible());
  EXPECT_FALSE(v.DHTMLEdit1.Visible());
  EXPECT_TRUE(v.DHTMLEdit1.BrowseMode());
  EXPECT_TRUE(inFront(v.wBrow, v.DHTMLEdit1));
  EXPECT_TRUE(v.wBrow.document()->toPlainText().contains("Ann Smith"));
}

// After an edit the bytes come from the editor's document instead of the generated file, so the
// reference to the scan picture has to survive that rewriting.
TEST_F(ViewerTest, EditThenSaveWritesTheEditToBothFilesWithThePicture) {
  auto w = examination();
  frmDhtml& v = report(*w);
  v.cmdSave.click();
  v.cmdEdit_Click();
  EXPECT_TRUE(v.cmdSave.Enabled());
  EXPECT_FALSE(v.cmdEdit.Enabled());
  EXPECT_TRUE(v.DHTMLEdit1.Visible());
  EXPECT_FALSE(v.DHTMLEdit1.BrowseMode());
  EXPECT_TRUE(inFront(v.DHTMLEdit1, v.wBrow));

  // A cursor on the view's document changes it as typing would, without needing the keyboard
  // focus.
  QTextCursor cursor(v.DHTMLEdit1.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText("Checked by Dr. Rao");
  // Drops the success message of the first Save, so the count at the end covers the second one
  // alone.
  messages.shown.clear();
  v.cmdSave.click();
  const QByteArray saved = readFile("ascanReport.html");
  EXPECT_TRUE(saved.contains("Checked by Dr. Rao"));
  EXPECT_TRUE(saved.contains("Graph0503241507.bmp"));
  EXPECT_EQ(readFile(copyName()), saved);
  EXPECT_TRUE(v.wBrow.document()->toPlainText().contains("Checked by Dr. Rao"));
  EXPECT_EQ(messages.shown.size(), 1u);
}

// The patient copy reads as typed in a browser, whether it is the report's own bytes or the
// edited document, whatever the template declared.
TEST_F(ViewerTest, PatientCopyShowsTheNameAsTypedInABrowserUnchangedAndEdited) {
  auto w = examination();
  w->txtFld[0].setText(kForeignName);
  // The expected name goes through the same cleaning as the viewer's, since a foreign name may
  // hold characters that a file name may not.
  const QString copy = report::patientCopyFileName(w->txtFld[0].Text().toUpper() + "_" +
                                                   report::reportNameDate(kDay, QLocale::system()));
  // The main window stays the same for all templates, so from the second round on the viewer is a
  // reused one whose Save button the previous round left disabled.
  for (const EncodingTemplate& t : kEncodingTemplates) {
    SCOPED_TRACE(t.what);
    useTemplate(t);
    frmDhtml& v = report(*w);
    v.cmdEdit_Click();  // Save enabled again in a reused viewer
    v.cmdSave.click();
    EXPECT_EQ(readFile(copy), readFile("ascanReport.html"));
    EXPECT_TRUE(browserShownText(readFile(copy)).contains(kForeignName));

    v.cmdEdit_Click();
    QTextCursor cursor(v.DHTMLEdit1.document());
    cursor.movePosition(QTextCursor::End);
    // The u with umlaut exists in Latin-1 but the Chinese character does not, so the saved file
    // passes only if its encoding holds both and a browser recognises it.
    cursor.insertText(QString::fromUtf8("Gepr\u00fcft \u4e2d"));
    v.cmdSave.click();
    const QString shown = browserShownText(readFile(copy));
    EXPECT_TRUE(shown.contains(kForeignName)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Gepr\u00fcft \u4e2d")));
    EXPECT_EQ(readFile(copy), readFile("ascanReport.html"));
  }
}

TEST_F(ViewerTest, FurtherReportReusesTheOpenViewerAndSaveStaysDisabled) {
  auto w = examination();
  frmDhtml& v = report(*w);
  v.cmdSave.click();

  // The viewer is still the active window, and activation happens only on a change. Going back to
  // the main window first lets the next report activate the viewer again.
  ASSERT_TRUE(activate(*w));
  // Still holds the path of the first report, which is the same path. Emptied so that the wait in
  // report() ends on the new activation and not on the old value.
  sReportPath.clear();
  w->txtFld[1].setText("P-2001");
  // A later time on the same day: the report is a new one, but the patient copy keeps its name.
  clock.set(QDateTime(kDay, QTime(16, 0)));
  frmDhtml& again = report(*w);
  EXPECT_EQ(&again, &v);
  // A reused viewer keeps the button states the last Save left behind, although its views already
  // show the new report.
  EXPECT_FALSE(v.cmdSave.Enabled());
  EXPECT_TRUE(v.DHTMLEdit1.document()->toPlainText().contains("P-2001"));
  EXPECT_TRUE(v.wBrow.document()->toPlainText().contains("P-2001"));

  // Edit makes Save possible again; the second Save of the same patient and day overwrites the
  // copy.
  v.cmdEdit_Click();
  v.cmdSave.click();
  EXPECT_TRUE(readFile(copyName()).contains("P-2001"));
  EXPECT_EQ(readFile(copyName()), readFile("ascanReport.html"));
}

TEST_F(ViewerTest, ExitUnloadsTheViewerAndTheNextReportMakesANewOne) {
  auto w = examination();
  frmDhtml& v = report(*w);
  v.cmdSave.click();
  v.cmdExit.click();
  // The viewer is still asked for its widget after Exit, so unloading must not destroy the object
  // during the click.
  EXPECT_FALSE(v.widget()->isVisible());
  EXPECT_EQ(w->reportViewer(), nullptr);

  ASSERT_TRUE(activate(*w));
  sReportPath.clear();
  // Unlike a reused viewer, a new one starts with Save enabled, Edit disabled and the editor in
  // front.
  frmDhtml& fresh = report(*w);
  EXPECT_TRUE(fresh.cmdSave.Enabled());
  EXPECT_FALSE(fresh.cmdEdit.Enabled());
  EXPECT_TRUE(inFront(fresh.DHTMLEdit1, fresh.wBrow));
}

// The window's own close button must end in the same state as Exit, or the main window would go on
// using a closed viewer.
TEST_F(ViewerTest, ClosingTheWindowUnloadsItToo) {
  auto w = examination();
  frmDhtml& v = report(*w);
  v.widget()->close();
  EXPECT_EQ(w->reportViewer(), nullptr);
}

TEST_F(ViewerTest, ActivationReadsTheFileFromDiskAgain) {
  auto w = examination();
  frmDhtml& v = report(*w);
  // Changed behind the viewer's back, so the new text can appear only if activation loads the file
  // again instead of keeping the loaded page.
  writeFile("ascanReport.html", "<p>changed on disk</p>\r\n");
  ASSERT_TRUE(activate(*w));
  sReportPath.clear();
  v.bringToFront();
  ASSERT_TRUE(waitForActivation(reportPath()));
  EXPECT_TRUE(v.wBrow.document()->toPlainText().contains("changed on disk"));
}

TEST_F(ViewerTest, EmptyPatientNameGivesACopyNamedAfterTheDate) {
  auto w = examination();
  w->txtFld[0].setText("");
  frmDhtml& v = report(*w);
  v.cmdSave.click();
  // With no name the copy starts with the bare underscore that otherwise separates name and date.
  // A missing file would read as empty and fail here.
  EXPECT_FALSE(readFile("_" + report::reportNameDate(kDay, QLocale::system()) + ".htm").isEmpty());
}

TEST_F(ViewerTest, PatientCopyOfAnyTypedNameStaysInTheProgramFolder) {
  auto w = examination();
  w->txtFld[0].setText("../x");
  frmDhtml& v = report(*w);
  v.cmdSave.click();
  // Both dots and the slash each become an underscore: "../x" in capitals is "../X", which gives
  // "___X", followed by the separator and the date.
  const QString name = "___X_" + report::reportNameDate(kDay, QLocale::system()) + ".htm";
  EXPECT_EQ(readFile(name), readFile("ascanReport.html"));
  // Taken as a path, the typed name would have put the copy one folder up under a name starting
  // with "X_".
  EXPECT_TRUE(QDir(folder() + "/..").entryList({"X_*"}).isEmpty());
  EXPECT_EQ(messages.shown.back().text, "Report saved successfully " + path(name));
}

TEST_F(ViewerTest, FailedSaveIsReportedWithTheFileAndNoSuccessIsClaimed) {
  auto w = examination();
  frmDhtml& v = report(*w);
  // A folder of that name makes opening the copy for writing fail whatever rights the test runs
  // with.
  ASSERT_TRUE(QDir(folder()).mkdir(copyName()));  // a folder where the copy should go
  v.cmdSave.click();
  const auto reports = viewerReports("cmdSave_Click");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].contains(path(copyName())));
  EXPECT_TRUE(reports[0].endsWith("\r\nin " + appTitle() + ".frmDhtml.cmdSave_Click at line 0"));
  // The error box is the only message, so the success message was left out.
  EXPECT_EQ(messages.shown.size(), 1u);
  // The steps after the failure still ran.
  EXPECT_TRUE(v.DHTMLEdit1.BrowseMode());
  EXPECT_FALSE(v.cmdSave.Enabled());
}

TEST_F(ViewerTest, PrintOpensThePrintDialogAndPrintsOneA4PageWithTheReport) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  auto w = examination();
  w->txtFld[0].setText("Ann Smithers");
  frmDhtml& v = report(*w);
  v.cmdPrint.click();
  EXPECT_EQ(dialogs.printDialogs, 1);
  EXPECT_EQ(dialogs.pageSizeOffered, QPageSize::A4);
  const QString pdf = path("print.pdf");
  EXPECT_EQ(pdfPageCount(pdf), 1);
  // A4 is 210 by 297 mm, which at 72 points to the inch is 595 by 842 points.
  EXPECT_EQ(pdfPageSize(pdf), "595 x 842 pts (A4)");
  EXPECT_TRUE(pdfText(pdf).contains("Ann Smithers"));
  // The A-scan keeps every pixel on paper: no lossy compression blurs the echoes.
  const QStringList pictures = pdfImageEncodings(pdf);
  EXPECT_GE(pictures.size(), 1);
  EXPECT_FALSE(pictures.contains("jpeg")) << pictures.join(' ').toStdString();
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ViewerTest, APrintFileThatCannotBeWrittenIsReported) {
  auto w = examination();
  frmDhtml& v = report(*w);
  ASSERT_TRUE(QDir(folder()).mkdir("print.pdf"));  // a folder where the printed file should go
  v.cmdPrint.click();
  EXPECT_EQ(dialogs.printDialogs, 1);
  // The error box spells this handler with a small p, and the search is case sensitive.
  const auto reports = viewerReports("cmdprint_Click");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].startsWith("The report could not be printed: " +
                                    QDir::toNativeSeparators(path("print.pdf"))));
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(ViewerTest, PrintedRefractionTablesAreLegibleOnTheReportsOnePage) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  // The standard eye after a ten-reading scan: K1 = K2 = 44.00, A-constant 118.4 for both lenses.
  auto w = examination();
  w->txtFld[Fld::K1].setText("44.00");
  w->txtFld[Fld::K2].setText("44.00");
  w->txtFld[Fld::PcAConstant].setText("118.4");
  w->txtFld[Fld::AcAConstant].setText("118.4");
  w->CalcAvgSD();
  // Checks that CalcAvgSD filled both lens tables. Empty cells would make the later comparison
  // with the paper worthless.
  for (const FlexGrid& grid : w->fgIOL1)
    for (int row = 1; row <= IolGrid::rowLast; ++row)
      for (int col : {IolGrid::colIOL, IolGrid::colREF})
        ASSERT_FALSE(grid.TextMatrix(row, col).isEmpty()) << row << "," << col;
  frmDhtml& v = report(*w);
  v.cmdPrint.click();

  const QString pdf = path("print.pdf");
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_GE(pdfImageCount(pdf), 1);
  const std::vector<PdfWord> words = pdfWords(pdf);
  const QString heights = printedHeights(words, "Ann Smith");
  // The faults are joined into one text, so an empty text means none were found; on failure the
  // measured heights are printed beside them.
  EXPECT_EQ(printedLensTableFaults(words, "Ann Smith").join('\n'), "") << heights.toStdString();
  // The tables on paper are the window's: the PC-IOL's on the left, the AC-IOL's on the right.
  const std::vector<PrintedLensTable> tables = printedLensTables(words);
  ASSERT_EQ(tables.size(), 2u) << heights.toStdString();
  for (int lens : {IolGrid::pcIol, IolGrid::acIol})
    for (int col : {IolGrid::colIOL, IolGrid::colREF}) {
      const std::vector<PdfWord>& printed = tables[lens].columns[col];
      // Guards the indexing below: grid rows count from 1 and the printed words from 0, so row 1
      // is compared with printed[0].
      ASSERT_EQ(printed.size(), std::size_t(IolGrid::rowLast));
      for (int row = 1; row <= IolGrid::rowLast; ++row)
        EXPECT_EQ(printed[row - 1].text, w->fgIOL1[lens].TextMatrix(row, col)) << lens << row;
    }
}

TEST_F(ViewerTest, HiddenButtons) {
  auto w = examination();
  frmDhtml& v = report(*w);
  v.IsBPageSetup_Click();
  EXPECT_EQ(dialogs.previews, 1);
  // The preview must leave the report loaded in the browser view.
  EXPECT_EQ(v.wBrow.LocationURL(), reportPath());

  v.cmdSaveAs_Click();
  EXPECT_EQ(dialogs.saveDialogs, 1);
  // The first call has no answer prepared and only shows which folder the dialog proposes; the
  // second is given a file and must write the report there.
  EXPECT_EQ(dialogs.proposedPath, folder());
  dialogs.saveAnswer = path("chosen.htm");
  v.cmdSaveAs_Click();
  EXPECT_EQ(readFile("chosen.htm"), readFile("ascanReport.html"));

  v.cmdMailIt_Click();
  EXPECT_TRUE(messages.shown.empty());
}

// Built without the main window, so no report is loaded. Activation must cope with that: an empty
// page, views laid out as usual and no error box.
TEST_F(ViewerTest, ActivationWithoutADocumentShowsAnEmptyPageAndLaysOutTheViews) {
  frmDhtml v(folder());
  v.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.widget()));
  processEvents();
  EXPECT_TRUE(v.wBrow.document()->toPlainText().isEmpty());
  EXPECT_EQ(v.wBrow.Width(), v.Width());
  EXPECT_TRUE(messages.shown.empty());
}

// Goes through three states: no key, a key without a default value, and a key with one. The first
// two both give empty text instead of an error.
TEST_F(ViewerTest, DefaultMailClientFromTheRegistry) {
  TemporaryRegistry registry;
  frmDhtml v(folder());
  EXPECT_EQ(v.GetDefaultMailClient(), "");
  registry.store().createKey(RegistryRoot::HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail");
  EXPECT_EQ(v.GetDefaultMailClient(), "");
  // The key was created as "Software" and is written as "SOFTWARE", since registry names ignore
  // case. The blanks and the NUL at the ends must be stripped while the blank inside the name
  // stays.
  registry.store().setValue(RegistryRoot::HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", "",
                            QString("  Thunderbird Mail ") + QChar(0));
  EXPECT_EQ(v.GetDefaultMailClient(), "Thunderbird Mail");
}

}  // namespace
