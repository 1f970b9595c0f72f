// Report generation from the main window: every key against the controls, the template's
// fields, the graph picture per minute, the settings save by edition, and the failures the
// operator is told about.
#include "app/report/report_test_support.h"
#include "report/html_escape.h"
#include "report/report_files.h"
#include "report/report_keys.h"

#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {

using ReportGenerationTest = ReportTest;

// The report strips each '&' from button captions, so the expected text does too: "&Left" would be
// expected as "Left".
QString caption(const CommandButton& button) { return button.Caption().remove('&'); }

// Joins rows 1 to `rows` with a break between cells and none after the last, so three rows give "a
// <br> b <br> c". An empty cell still keeps its break, which holds the rows level with the row
// numbers printed beside them.
QString column(const FlexGrid& grid, int col, int rows) {
  QStringList cells;
  for (int row = 1; row <= rows; ++row) cells << grid.TextMatrix(row, col);
  return cells.join(" <br> ");
}

// Unlike column(), each row here ends in its own break, the ninth included. Row 5 closes the font
// element around it, prints its value at size 2 and opens size 1 again for rows 6 to 9, so the
// fragment only makes sense inside a font element that is already open.
QString iolColumn(const FlexGrid& grid, int col) {
  QString text;
  for (int row = 1; row <= 9; ++row)
    text += row == 5 ? "</font><font size='2'>" + grid.TextMatrix(row, col) +
                           "</font><font size='1'><br> "
                     : grid.TextMatrix(row, col) + " <br> ";
  return text;
}

// The value the report must show for each key, read from the controls.
QHash<QString, QString> expectedValues(const frmPatn& w, const QString& graphFile) {
  using report::escapeHtml;
  // Controls are addressed by plain index, where the report's code uses named constants: a
  // constant that pointed to another control would show up as a difference instead of shifting
  // both sides alike. The values are read when this is called, so no control may change between
  // making the report and this call. The date is fixed and matches only while the test clock
  // stands on 5 March 2024.
  return {
      {"sMode", caption(w.cmdAUTOMAN)},
      {"sMode1", caption(w.cmdIMMCONTAC)},
      {"sDate", report::reportDateText(QDate(2024, 3, 5), QLocale::system())},
      {"sSALX", w.txtALX.Text()},
      {"Image", "../../" + graphFile},
      {"scompanyName", escapeHtml(w.txtHosp_Name.Text())},
      {"address", escapeHtml(w.txtAddress.Text())},
      {"DocName", "Operator / Doctor Name : " + escapeHtml(w.txtDrName.Text())},
      {"spname", escapeHtml(w.txtFld[0].Text())},
      {"spid", escapeHtml(w.txtFld[1].Text())},
      {"splace", escapeHtml(w.txtFld[19].Text())},
      {"sTel", w.txtFld[2].Text()},
      {"sref", escapeHtml(w.txtFld[18].Text())},
      {"sage", w.txtFld[17].Text() + " " + caption(w.cmdSex)},
      {"EyeType", w.cmbFld[2].Text()},
      {"vit", w.txtFld[7].Text()},
      {"Lens", w.txtFld[8].Text()},
      {"avg", w.txtFld[9].Text()},
      {"sk1", w.txtFld[3].Text()},
      {"sk2", w.txtFld[4].Text()},
      {"nConst", w.txtFld[5].Text()},
      {"sdr", w.txtFld[6].Text()},
      {"sFormula", w.cmbFld[5].Text()},
      {"dSpower", w.lbl[2].Caption()},
      {"dLpower", w.lblFld[1].Caption()},
      {"notes", escapeHtml(w.txtFld[16].Text())},
      {"aconst1", w.txtFld[15].Text()},
      {"acdconst1", w.txtFld[14].Text()},
      {"sf1", w.txtFld[13].Text()},
      {"aconst", w.txtFld[10].Text()},
      {"acdconst", w.txtFld[11].Text()},
      {"sf", w.txtFld[12].Text()},
      {"EmmetropiaIOL", w.lbl[8].Caption()},
      {"EmmetropiaIOL1", w.lbl[10].Caption()},
      {"Emmetropia_IOL", w.lblName[19].Caption()},
      {"Emmetropia_IOL1", w.lblName[24].Caption()},
      {"Eye", caption(w.cmdEye)},
      {"ssex", caption(w.cmdSex)},
      {"acd1", column(w.fgBR, 1, 10)},
      {"lt1", column(w.fgBR, 2, 10)},
      {"vit1", column(w.fgBR, 3, 10)},
      {"al1", column(w.fgBR, 4, 10)},
      {"slno", "1 <br> 2 <br> 3 <br> 4 <br> 5 <br> 6 <br> 7 <br> 8 <br> 9 <br> 10"},
      {"acdavg", w.fgBR.TextMatrix(11, 1)},
      {"ltavg", w.fgBR.TextMatrix(11, 2)},
      {"vitavg", w.fgBR.TextMatrix(11, 3)},
      {"alavg", w.fgBR.TextMatrix(11, 4)},
      {"acdsd", w.fgBR.TextMatrix(12, 1)},
      {"ltsd", w.fgBR.TextMatrix(12, 2)},
      {"vitsd", w.fgBR.TextMatrix(12, 3)},
      {"alsd", w.fgBR.TextMatrix(12, 4)},
      {"iol1", iolColumn(w.fgIOL1[1], 0)},
      {"Ref1", iolColumn(w.fgIOL1[1], 1)},
      {"iol2", iolColumn(w.fgIOL1[0], 0)},
      {"Ref2", iolColumn(w.fgIOL1[0], 1)},
  };
}

TEST_F(ReportGenerationTest, EveryKeyShowsItsControlsValue) {
  auto w = openWindow();
  w->cmdEye_Click();  // a new eye empties the examination: first
  w->cmdSex_Click();
  w->cmbFld[5].setText("SRK/T");
  w->txtFld[0].setText("john Smith & <b>Sons");
  w->txtFld[2].setText("98300 12345");
  w->txtFld[16].setText("Dense cataract, <i>re-check</i> K");
  w->txtFld[17].setText("67");
  w->txtFld[18].setText("Dr. Sen");
  w->txtFld[19].setText("North Town");
  w->txtAddress.setText("12 Lake View, Sector 4\r\nNorth Town");
  w->txtHosp_Name.setText("City Eye Hospital");
  w->txtDrName.setText("Dr. Rao");
  enterReadings(*w, 10);
  // Guards against an empty match: if the readings had produced no lens powers, refractions or
  // deviations, blank cells would equal blank output and the comparison below would prove nothing
  // for those keys.
  ASSERT_FALSE(w->fgIOL1[0].TextMatrix(5, 0).isEmpty());
  ASSERT_FALSE(w->fgIOL1[1].TextMatrix(5, 1).isEmpty());
  ASSERT_FALSE(w->fgBR.TextMatrix(12, 4).isEmpty());

  // One key per line: "name={name}".
  QByteArray templ;
  // Builds lines such as "sk1={sk1}" from the program's own key list, so a key added there is
  // tested without a change here. It then needs an entry in expectedValues, because a missing one
  // is looked up as an empty string and fails once the report prints a value.
  for (const report::ReportKey& key : report::reportKeys())
    templ += QByteArray(key.name) + "={" + key.name + "}\r\n";
  // The template is read afresh on each click, so replacing the file after the window has opened
  // is early enough.
  writeFile("ascan.html", templ);
  w->cmdGenerateReport.click();

  // The name is made of day, month, two-digit year, hour and minute: 5 March 2024 at 15:07 gives
  // 0503241507.
  const QString graphFile = "Graph0503241507.bmp";
  const QHash<QString, QString> expected = expectedValues(*w, graphFile);
  QString wanted;
  for (const report::ReportKey& key : report::reportKeys())
    wanted += QString(key.name) + "=" + expected.value(key.name) + "\r\n";
  EXPECT_EQ(QString::fromUtf8(readFile("ascanReport.html")), wanted);
  // The typed comma and line break of the address reach the report as they are.
  EXPECT_TRUE(
      readFile("ascanReport.html").contains("address=12 Lake View, Sector 4\r\nNorth Town"));
  // Markup characters typed into a field are escaped in the page, while the base name below takes
  // the typed text upper-cased and unescaped.
  EXPECT_TRUE(readFile("ascanReport.html").contains("spname=john Smith &amp; &lt;b&gt;Sons\r\n"));
  EXPECT_EQ(sReportName, "JOHN SMITH & <B>SONS_" + report::reportNameDate(kDay, QLocale::system()));
}

TEST_F(ReportGenerationTest, ReportFromTheTemplateWithItsPicture) {
  auto w = examination();
  w->cmdGenerateReport.click();
  // The streamed text is evaluated only when the expectation fails, and then the list has a first
  // message; front() is never reached on an empty list.
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();

  const QByteArray report = readFile("ascanReport.html");
  ASSERT_FALSE(report.isEmpty());
  // Every key filled; every line ends in CR LF.
  for (const report::ReportKey& key : report::reportKeys())
    EXPECT_FALSE(report.contains("{" + QByteArray(key.name) + "}")) << key.name;
  EXPECT_TRUE(report.endsWith("\r\n"));
  // Equal counts mean that no line feed stands without its carriage return: "a\r\nb\n" would count
  // 2 against 1.
  EXPECT_EQ(report.count("\n"), report.count("\r\n"));
  EXPECT_FALSE(report.contains("| "));
  EXPECT_TRUE(report.contains("<b>Ann Smith</b>"));
  EXPECT_TRUE(report.contains("src='Graph0503241507.bmp'"));
  EXPECT_TRUE(report.contains("font-family: Arial, Helvetica, sans-serif"));

  ASSERT_EQ(graphFiles(), QStringList{"Graph0503241507.bmp"});
  const QImage picture(path("Graph0503241507.bmp"), "BMP");
  EXPECT_EQ(picture.size(), QSize(335, 218));
  // Images in different pixel formats do not compare equal, so the control's picture is first
  // converted to the format the file was loaded in.
  EXPECT_EQ(picture, w->Picture2.image().convertToFormat(picture.format()));
}

// A frame of 501 samples whose one echo lies at the given sample.
QString frameWithEchoAt(int sample) {
  // The echo is tested before the closing zero, so an echo at sample 500 would replace that zero.
  // The values are 220 at the echo, 0 at the end and 12 elsewhere.
  QStringList values;
  for (int i = 0; i <= 500; ++i) values << (i == sample ? "220" : i == 500 ? "0" : "12");
  return values.join(',');
}

// The picture is the A-scan the graph shows, here a selected reading, not the last one; the
// caption says so.
TEST_F(ReportGenerationTest, PictureIsTheReadingTheGraphShowsWithItsAxialLength) {
  auto w = examination();
  // Each reading gets its echo at a place of its own, sample 40 for row 1 up to 400 for row 10, so
  // the picture tells which row was drawn. Row 3 has it at 120.
  for (int row = 1; row <= 10; ++row)
    w->fgBR.setTextMatrix(row, ReadingGrid::colData, frameWithEchoAt(40 * row));
  w->fgBR.setRow(10);
  const QImage lastReading = w->Picture2.image();
  w->fgBR.setRow(3);
  const QImage selected = w->Picture2.image();
  // Were the two pictures the same, the comparison with the saved file could not tell the selected
  // reading from the last one.
  ASSERT_NE(selected, lastReading);
  EXPECT_EQ(w->txtALX.Text(), w->fgBR.TextMatrix(3, ReadingGrid::colAL));

  w->cmdGenerateReport.click();
  const QImage picture(path("Graph0503241507.bmp"), "BMP");
  EXPECT_EQ(picture, selected.convertToFormat(picture.format()));
  EXPECT_TRUE(readFile("ascanReport.html")
                  .contains("A-scan shown at the time of the report, with its axial length (ALX)"));
  EXPECT_FALSE(readFile("ascanReport.html").contains("last reading"));
}

TEST_F(ReportGenerationTest, ValuesAreReadAsTheyStandWhenTheReportIsMade) {
  auto w = openWindow();
  w->txtFld[0].setText("ann");
  // Pins how the template is cut up. The comma ends a piece as a line break does, and the blank
  // after it is dropped, so "{sDate}, {sDate}" comes out as two lines. Only the first key of a
  // piece is filled: in "{spid}{spname}" the empty ID vanishes and "{spname}" stays as text. The
  // blank line and the empty K1 each leave a bare line end.
  writeFile("ascan.html", "{spname}\r\n{sDate}, {sDate}\r\n{spid}{spname}\r\n\r\n{sk1}\r\n");
  w->cmdGenerateReport.click();
  const QString date = report::reportDateText(kDay, QLocale::system());
  EXPECT_EQ(QString::fromUtf8(readFile("ascanReport.html")),
            "ann\r\n" + date + "\r\n" + date + "\r\n{spname}\r\n\r\n\r\n");
}

TEST_F(ReportGenerationTest, OnePicturePerMinute) {
  auto w = examination();
  w->cmdGenerateReport.click();
  // Still 15:07, so the second report writes to the same picture name and replaces the file; one
  // second later the name changes and both pictures stay.
  clock.set(QDateTime(kDay, QTime(15, 7, 59)));
  w->cmdGenerateReport.click();
  EXPECT_EQ(graphFiles(), QStringList{"Graph0503241507.bmp"});

  clock.set(QDateTime(kDay, QTime(15, 8, 0)));
  w->cmdGenerateReport.click();
  EXPECT_EQ(graphFiles(), QStringList({"Graph0503241507.bmp", "Graph0503241508.bmp"}));
  EXPECT_TRUE(readFile("ascanReport.html").contains("src='Graph0503241508.bmp'"));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReportGenerationTest, SettingsAreSavedByTheReportOnlyInEditionsThatDoSo) {
  {
    // The inner block closes this window before the other edition opens. The settings file must
    // still be missing afterwards, or the check on the second edition could be met by a file the
    // first one wrote.
    auto w = examination(profiles::VantaroTessel);
    w->cmdGenerateReport.click();
    EXPECT_TRUE(QFile::exists(reportPath()));
    EXPECT_FALSE(QFile::exists(settingsPath()));
  }
  auto w = examination(profiles::VantaroTessel2E);
  // Leaves the settings frame open on purpose: the report saves through cmdSave_Click, and the
  // last check expects the frame to be hidden after that.
  w->cmdSettings_Click();
  w->cmdGenerateReport.click();
  EXPECT_EQ(readSettings().size(), 818);
  EXPECT_TRUE(readSettings().contains("City Eye Hospital"));
  EXPECT_FALSE(w->FraCommunicationSettings.Visible());
}

TEST_F(ReportGenerationTest, OutOfRangeCalibrationRefusesTheSaveButTheReportStands) {
  auto w = examination();
  // The settings save is the last step of a report, after the file is written and the viewer
  // shown. A calibration of 5, outside -3 to +3, therefore costs only the settings file.
  w->txtCF.setText("5");
  w->cmdGenerateReport.click();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Enter valid Caliberation Range (-3.00 to +3.00)  ");
  EXPECT_FALSE(QFile::exists(settingsPath()));
  EXPECT_TRUE(QFile::exists(reportPath()));
  EXPECT_NE(w->reportViewer(), nullptr);
}

// The failures the operator is told about: the file and the reason, no viewer, nothing else lost.
TEST_F(ReportGenerationTest, MissingTemplateLeavesTheEarlierReport) {
  auto w = examination();
  ASSERT_TRUE(QFile::remove(path("ascan.html")));
  writeFile("ascanReport.html", "earlier report\r\n");
  w->cmdGenerateReport.click();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].text.contains(path("ascan.html")));
  EXPECT_TRUE(messages.shown[0].text.contains("No such file or directory"));
  EXPECT_EQ(messages.shown[0].title, appTitle());
  // The picture is saved before the template is opened, but the report file is touched only after
  // the template has been read, so the earlier text must survive unchanged.
  EXPECT_EQ(readFile("ascanReport.html"), "earlier report\r\n");
  EXPECT_EQ(w->reportViewer(), nullptr);
  EXPECT_FALSE(QFile::exists(settingsPath()));

  // The program goes on: with the template back, the next report is made.
  ASSERT_TRUE(QFile::copy(VT_DATA_DIR "/ascan.html", path("ascan.html")));
  messages.shown.clear();
  w->cmdGenerateReport.click();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NE(w->reportViewer(), nullptr);
}

TEST_F(ReportGenerationTest, UnwritableReportOrPictureIsNamed) {
  auto w = examination();
  for (const char* blocked : {"ascanReport.html", "Graph0503241507.bmp"}) {
    SCOPED_TRACE(blocked);
    messages.shown.clear();
    // Needed in the second round: the first one saved its picture before it failed on the report,
    // and mkdir fails where a file of that name exists. In the first round there is nothing to
    // remove, which does no harm.
    QFile::remove(path(blocked));
    ASSERT_TRUE(QDir(folder()).mkdir(blocked));  // a folder where the file should go
    w->cmdGenerateReport.click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(path(blocked)));
    EXPECT_EQ(w->reportViewer(), nullptr);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    // Removes the obstacle again, so that the second round fails on the picture and not on the
    // report.
    ASSERT_TRUE(QDir(folder()).rmdir(blocked));
  }
}

// While it is set, files grow no larger than `bytes`: a write past it fails as on a full disk.
class FileSizeLimit {
 public:
  // Exceeding the limit raises SIGXFSZ, which by default ends the process; with the signal
  // ignored, the write returns an error instead. It is ignored before the limit takes effect. Only
  // the soft limit is lowered, because an unprivileged process could not raise the hard one again.
  // Both settings apply to the whole process, so every file written meanwhile is affected.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undoes the constructor in reverse: the old limit returns first, so the signal's former
  // handling is not back while the low limit still holds.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldSignal);
  }
  // A copy would restore the old limit when it is destroyed, while the original still counts on
  // the low one.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_oldSignal)(int) = nullptr;
};

// Ann's report is open in the viewer, not yet saved, when the next patient's report fails. The
// viewer's Save can then only file Ann's report, under her name; a report that is made replaces
// it, and is filed under the new name.
TEST_F(ReportGenerationTest, FailedReportLeavesNothingToFileUnderTheNextPatient) {
  const QString date = report::reportNameDate(kDay, QLocale::system());
  const QString annCopy = "ANN SMITH_" + date + ".htm";
  const QString bobCopy = "BOB JONES_" + date + ".htm";
  const QString nextPicture = "Graph0503241508.bmp";
  struct Case {
    const char* what;
    std::function<void()> fail;  // makes the next report fail as it is made
    const char* failedFile;      // named in the message; null when the report is made
  };
  // Declared outside the loop because a case's fail() sets the limit and it must outlast that
  // call; the loop body lifts it after the click.
  std::unique_ptr<FileSizeLimit> fullDisk;
  const Case cases[] = {
      {"template unreadable", [&] { QFile::remove(path("ascan.html")); }, "ascan.html"},
      {"picture unwritable", [&] { ASSERT_TRUE(QDir(folder()).mkdir(nextPicture)); },
       "Graph0503241508.bmp"},
      {"report unwritable",
       [&] {
         // A report larger than the picture, on a disk that takes the picture but not it.
         QByteArray large = readFile("ascan.html");
         // Each line adds 111 bytes, 333,000 in all, which is over the limit of 262,144. The
         // picture stays under it: 335 by 218 pixels at 24 bits make rows of 1,008 bytes, about
         // 219,800 with the headers. So the picture is saved and the report fails.
         for (int i = 0; i < 3000; ++i) large += "<!-- " + QByteArray(100, 'x') + " -->\r\n";
         writeFile("ascan.html", large);
         // Set only after the template is written, since the enlarged template is itself above the
         // limit.
         fullDisk = std::make_unique<FileSizeLimit>(256 * 1024);
       },
       "ascanReport.html"},
      {"nothing fails", [] {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& name : {annCopy, bobCopy, nextPicture, QString("ascan.html")}) {
      // A name may be left over as a file or, from the picture case, as an empty folder; each of
      // the two calls fails quietly on the other kind. The template has to go as well, because
      // QFile::copy does not overwrite.
      QFile::remove(path(name));
      QDir(folder()).rmdir(path(name));
    }
    ASSERT_TRUE(QFile::copy(VT_DATA_DIR "/ascan.html", path("ascan.html")));
    clock.set(QDateTime(kDay, QTime(15, 7, 20)));
    messages.shown.clear();
    auto w = examination();
    w->cmdGenerateReport.click();
    frmDhtml* viewer = w->reportViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(waitForActivation(reportPath()));
    const QByteArray annReport = readFile("ascanReport.html");

    w->txtFld[0].setText("Bob Jones");
    // A minute later than Ann's report, so Bob's picture has its own name: the folder that blocks
    // it does not disturb Ann's picture, which her report still refers to.
    clock.set(QDateTime(kDay, QTime(15, 8, 5)));
    c.fail();
    w->cmdGenerateReport.click();
    // Lifts the limit before the viewer saves its copy below; without a limit set this does
    // nothing.
    fullDisk.reset();
    const bool made = c.failedFile == nullptr;
    if (made) {
      EXPECT_TRUE(messages.shown.empty());
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_TRUE(messages.shown[0].text.contains(path(c.failedFile)))
          << messages.shown[0].text.toStdString();
      EXPECT_EQ(readFile("ascanReport.html"), annReport);
    }

    // The viewer, made active again, shows the report on disk, and Save files what it shows.
    ASSERT_EQ(w->reportViewer(), viewer);
    ASSERT_TRUE(activate(*w));
    sReportPath.clear();
    viewer->bringToFront();
    ASSERT_TRUE(waitForActivation(reportPath()));
    const char* shown = made ? "Bob Jones" : "Ann Smith";
    EXPECT_TRUE(viewer->wBrow.document()->toPlainText().contains(shown));
    EXPECT_TRUE(viewer->DHTMLEdit1.document()->toPlainText().contains(shown));
    messages.shown.clear();
    viewer->cmdSave.click();

    // sReportName changes only after the new report has loaded in the viewer, so after a failure
    // Save still uses Ann's name along with Ann's page.
    const QString filed = made ? bobCopy : annCopy;
    EXPECT_FALSE(QFile::exists(path(made ? annCopy : bobCopy)));
    const QByteArray copy = readFile(filed);
    EXPECT_TRUE(copy.contains(shown));
    EXPECT_FALSE(copy.contains(made ? "Ann Smith" : "Bob Jones"));
    EXPECT_EQ(copy, readFile("ascanReport.html"));
    if (!made) {
      EXPECT_EQ(copy, annReport);
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Report saved successfully " + path(filed));
  }
}

// Every report page reads as typed in a browser: in UTF-8 with the byte-order mark, or in the
// code page the template declares, where only what that code page cannot hold becomes a
// character reference.
TEST_F(ReportGenerationTest, ReportPageShowsTheNameAsTypedInABrowser) {
  auto w = examination();
  w->txtFld[0].setText(kForeignName);
  for (const EncodingTemplate& t : kEncodingTemplates) {
    SCOPED_TRACE(t.what);
    useTemplate(t);
    w->cmdGenerateReport.click();
    EXPECT_TRUE(messages.shown.empty());
    const QByteArray bytes = readFile("ascanReport.html");
    EXPECT_TRUE(browserShownText(bytes).contains(kForeignName));
    const bool codePage = t.declared.contains("windows-1252");
    // The byte-order mark is expected exactly when the template does not declare windows-1252.
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), !codePage);
    // That code page holds the two accented letters, which stay single bytes, but not U+0141 or
    // U+4E2D, which become the decimal references 321 and 20013. In UTF-8 the whole name stays as
    // typed.
    EXPECT_TRUE(browserText(bytes).contains(
        codePage ? QString::fromUtf8("<b>J\u00fcrgen Lef\u00e8vre &#321;ukasz &#20013;</b>")
                 : "<b>" + kForeignName + "</b>"));
  }
}

TEST_F(ReportGenerationTest, PatientNameIsUpperCasedForTheBaseNameOnly) {
  auto w = examination();
  w->txtFld[0].setText("../x");
  w->cmdGenerateReport.click();
  EXPECT_EQ(sReportName, "../X_" + report::reportNameDate(kDay, QLocale::system()));
  // The page reads the name straight from the control, so the upper-casing done for sReportName
  // does not reach it.
  EXPECT_TRUE(readFile("ascanReport.html").contains("<b>../x</b>"));
}

}  // namespace
