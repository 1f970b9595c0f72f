// The window's load and Refresh, the settings file read at load, the clock, Enter as Tab, the
// zoom, the web label and the hidden test button, on the real widgets.
#include "app/acquisition/acquisition_test_support.h"
#include "app/clock_text.h"
#include "app/settings_record.h"
#include "app/window_test_support.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <ostream>

namespace {

using FormLoadTest = WindowTest;

// Every list value here differs from what the first start shows (port 4 against 1, 9600 against
// 115200, 7 data bits against 8, stop bit 0 against 1, ODD against NONE), so a test that finds
// these values knows they came from the file. The blanks around the hospital name check the
// trimming at load, and the line break in the address must survive it.
CommSett validRecord() {
  CommSett r;
  r.sPort = QStringLiteral("4");
  r.sBaudRate = QStringLiteral("9600");
  r.sDataBits = QStringLiteral("7");
  r.sStopBits = QStringLiteral("0");
  r.sParity = QStringLiteral("ODD");
  r.sCalibFactor = QStringLiteral("0.25");
  r.sHospName = QStringLiteral("  City Eye Clinic  ");
  r.sAddress = QStringLiteral("1 Main Road\r\nSpringfield");
  r.sDrName = QStringLiteral("Dr. Rao");
  r.sAConstPC = QStringLiteral("118.4");
  r.sAConstAC = QStringLiteral("115.3");
  return r;
}

TEST_F(FormLoadTest, FirstStartWithoutSettingsFile) {
  auto form = openWindow();
  // A missing settings file is the normal first start and gives no report; an existing but empty
  // file gives five, as the Empty case further down expects.
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form->cmbPort.Text(), "1");
  EXPECT_EQ(form->cmbPort.ListCount(), 20);
  EXPECT_EQ(form->cmbPort.List(19), "20");
  EXPECT_EQ(form->cmbBaudRate.Text(), "115200");
  EXPECT_EQ(form->cmbBaudRate.ListCount(), 10);
  EXPECT_EQ(form->cmbDataBit.Text(), "8");
  EXPECT_EQ(form->cmbDataBit.ListCount(), 2);
  EXPECT_EQ(form->cmbStopBit.Text(), "1");
  EXPECT_EQ(form->cmbStopBit.List(0), "0");
  EXPECT_EQ(form->cmbParity.Text(), "NONE");
  for (TextBox* box : {&form->txtCF, &form->txtHosp_Name, &form->txtAddress, &form->txtDrName,
                       &form->txtALX, &form->txtRecieve})
    EXPECT_TRUE(box->Text().isEmpty());
  EXPECT_EQ(form->dCalibFactor, 0);
  // Fields 10 to 15 are the lens constants of the two lens frames; with no file to read they stay
  // blank instead of showing a zero.
  for (int i = 10; i <= 15; ++i) EXPECT_TRUE(form->txtFld[i].Text().isEmpty()) << i;

  EXPECT_EQ(form->cmbFld[Cmb::Formula].Text(), "REGRESSION EMM/AMMETROPIA");
  EXPECT_EQ(form->cmbFld[Cmb::EyeType].Text(), "Dense Cat");
  EXPECT_EQ(form->txtFld[Fld::VitreousVelocity].Text(), "1532");
  EXPECT_EQ(form->txtFld[Fld::LensVelocity].Text(), "1619");
  EXPECT_EQ(form->txtFld[Fld::AverageVelocity].Text(), "1544");
  EXPECT_EQ(form->txtFld[Fld::DR].Text(), "0.00");

  // The layout writes "TGC ON" and each load flips the caption, so one load leaves "TGC OFF" with
  // the field locked at 28.
  EXPECT_EQ(form->cmdTGC.Caption(), "TGC OFF");
  EXPECT_EQ(form->txtFld[Fld::TGC].Text(), "28");
  EXPECT_FALSE(form->txtFld[Fld::TGC].Enabled());

  EXPECT_EQ(form->sETX, QString(QChar(3)));
  EXPECT_EQ(form->sEOT, QString(QChar(4)));
  EXPECT_EQ(form->sENQ, QString(QChar(5)));
  EXPECT_EQ(form->sCR + form->sLF, "\r\n");
  EXPECT_EQ(form->sGS, QString(QChar(29)));

  // Readings grid after the load: AVG marked, reading cells empty, AVG and SD at "0.00".
  FlexGrid& grid = form->fgBR;
  // Row 11 is AVG and row 12 is SD; only AVG is marked by colour and bold.
  EXPECT_EQ(grid.CellForeColor(11, 0), 0x0762F8u);
  EXPECT_TRUE(grid.CellFontBold(11, 5));
  EXPECT_FALSE(grid.CellFontBold(12, 1));
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(grid.TextMatrix(r, c).isEmpty());
  EXPECT_EQ(grid.TextMatrix(11, 4), "0.00");
  EXPECT_EQ(grid.TextMatrix(12, 1), "0.00");

  // The load moves the picture here; the layout first puts it at 0, 360.
  EXPECT_EQ(form->Picture1.Left(), 45);
  EXPECT_EQ(form->Picture1.Top(), 180);
  EXPECT_EQ(form->Picture1.Width(), 5025);
  EXPECT_EQ(form->FraGraph.Top(), 3135);
  EXPECT_EQ(form->lblStatus.Caption(), "COMM Close");
  EXPECT_EQ(form->lblStatus.ForeColor(), OleColors::kGreen);
}

// The list selections of the load in their order: the clear (no entry selected), then formula,
// eye type, formula again; edition 1.1 selects the formula once, after the eye type.
TEST_F(FormLoadTest, ListSelectionsOfTheLoadInOrder) {
  // Index 2 is the eye type list and 5 the formula list. An empty text in a pair means that the
  // list had no selection when its click event ran.
  const struct {
    const EditionProfile* profile;
    std::vector<std::pair<int, QString>> clicks;
  } cases[] = {
      {&profiles::VantaroTessel2E,
       {{2, ""},
        {5, ""},
        {5, "REGRESSION EMM/AMMETROPIA"},
        {2, "Dense Cat"},
        {5, "REGRESSION EMM/AMMETROPIA"}}},
      {&profiles::VantaroTessel,
       {{2, ""}, {5, ""}, {2, "Dense Cat"}, {5, "REGRESSION EMM/AMMETROPIA"}}},
  };
  for (const auto& c : cases) {
    auto form = openWindow(*c.profile);
    std::vector<std::pair<int, QString>> clicks;
    // The constructor has already wired the window and loaded once. Replacing the two handlers now
    // means that the Form_Load below is the only load recorded, and that the window's own
    // cmbFld_Click does not run during it.
    for (int i : {2, 5}) {
      form->cmbFld[i].onClick = [&clicks, &form, i] {
        clicks.emplace_back(i, form->cmbFld[i].Text());
      };
    }
    form->Form_Load();
    // Comparing the whole vector checks order and number together, so an extra or a repeated
    // selection fails as well as a missing one.
    EXPECT_EQ(clicks, c.clicks) << c.profile->sDeliverable.toStdString();
  }
}

TEST_F(FormLoadTest, SettingsFileFillsTheSettingsAndAConstants) {
  writeSettings(CommSett::encode(validRecord(), {}, CommSett::kRecordLength));
  auto form = openWindow();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form->cmbPort.Text(), "4");
  EXPECT_EQ(form->cmbBaudRate.Text(), "9600");
  EXPECT_EQ(form->cmbDataBit.Text(), "7");
  EXPECT_EQ(form->cmbStopBit.Text(), "0");
  EXPECT_EQ(form->cmbParity.Text(), "ODD");
  EXPECT_EQ(form->txtCF.Text(), "0.25");
  // The factor is kept twice, as the text of the settings panel and as the number in dCalibFactor;
  // both must follow the file.
  EXPECT_DOUBLE_EQ(form->dCalibFactor, 0.25);
  EXPECT_EQ(form->txtHosp_Name.Text(), "City Eye Clinic");
  EXPECT_EQ(form->txtAddress.Text(), "1 Main Road\r\nSpringfield");
  EXPECT_EQ(form->txtDrName.Text(), "Dr. Rao");
  EXPECT_EQ(form->txtFld[Fld::PcAConstant].Text(), "118.4");
  EXPECT_EQ(form->txtFld[Fld::AcAConstant].Text(), "115.3");
}

// Bad settings files: the program starts, each list value that is no entry of its list gives one
// standard report, and that list keeps its default.
struct BadFileCase {
  const char* name;
  // A function instead of the bytes themselves: the content is built when the test body calls it.
  QByteArray (*bytes)();
  // The number of reports expected from the load, one for each of the five lists whose value is
  // refused; 5 means that no list value of the file was usable.
  int reports;
  const char* port;
  const char* baud;
  const char* parity;
};

// Only the port is wrong, as its list ends at 20, so the other settings of the record must still
// be taken over.
QByteArray withPort99() {
  CommSett r = validRecord();
  r.sPort = QStringLiteral("99");
  return CommSett::encode(r, {}, CommSett::kRecordLength);
}
// The ten bytes still hold the port, the baud rate, the data bits and the stop bit. Parity is cut
// off, which gives the single report and leaves that list at NONE.
QByteArray truncatedAfterStopBits() {
  return CommSett::encode(validRecord(), {}, CommSett::kRecordLength).left(10);
}
// The 500 bytes after the record must be ignored, hence no report and the same values as from a
// file of the right length.
QByteArray longerThanTheRecord() {
  return CommSett::encode(validRecord(), {}, CommSett::kRecordLength) + QByteArray(500, '#');
}
QByteArray arbitraryBytes() {
  QByteArray bytes;
  // A fixed pattern instead of random bytes keeps a failure repeatable. It starts 11, 84, 157,
  // 230, 47 (303 less 256). As 73 is odd, 256 steps run through every byte value, so 818 bytes
  // hold each value at least three times.
  for (int i = 0; i < 818; ++i) bytes.append(char((i * 73 + 11) % 256));
  return bytes;
}
QByteArray emptyFile() { return {}; }

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BadFileCase. Without it a failing case would print the raw bytes of the struct instead of its
// name.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadSettingsFile : public FormLoadTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSettingsFile, LoadsWithDefaultsForBadValues) {
  const BadFileCase& c = GetParam();
  writeSettings(c.bytes());
  auto form = openWindow();
  const auto reports = reportsOf("Form_Load");
  EXPECT_EQ(int(reports.size()), c.reports);
  // With equal counts, Form_Load reported everything that was shown and no other procedure added a
  // message.
  EXPECT_EQ(reports.size(), messages.shown.size());
  for (const MessageRequest& box : messages.shown) EXPECT_EQ(box.title, "Vantaro Tessel2E");
  EXPECT_EQ(form->cmbPort.Text(), c.port);
  EXPECT_EQ(form->cmbBaudRate.Text(), c.baud);
  EXPECT_EQ(form->cmbParity.Text(), c.parity);
  // The rest of the load still ran.
  EXPECT_EQ(form->cmdTGC.Caption(), "TGC OFF");
  EXPECT_EQ(form->Picture1.Left(), 45);
}

// The generator at the end turns the name of each case into the end of the test's name, so the
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFile,
    ::testing::Values(BadFileCase{"Port99", withPort99, 1, "1", "9600", "ODD"},
                      BadFileCase{"Truncated", truncatedAfterStopBits, 1, "4", "9600", "NONE"},
                      BadFileCase{"Longer", longerThanTheRecord, 0, "4", "9600", "ODD"},
                      BadFileCase{"Arbitrary", arbitraryBytes, 5, "1", "115200", "NONE"},
                      BadFileCase{"Empty", emptyFile, 5, "1", "115200", "NONE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormLoadTest, ReportTextNamesProgramWindowAndProcedure) {
  // One bad port gives exactly one message, whose parts can then be checked one by one.
  writeSettings(withPort99());
  auto form = openWindow(profiles::VantaroTessel2rimbal);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Vantaro Tessel2");
  EXPECT_EQ(messages.shown[0].buttons, MsgBoxStyle::vbOKOnly);
  // Only the end of the text is compared; what precedes the line break is left open.
  EXPECT_TRUE(messages.shown[0].text.endsWith("\r\nin Vantaro Tessel2.frmPatn.Form_Load at line 0"))
      << messages.shown[0].text.toStdString();
}

TEST_F(FormLoadTest, UnreadableSettingsFileIsReportedOnce) {
  // A folder with the name of the settings file makes the path exist while opening it as a file
  // fails, whatever rights the user running the test has.
  ASSERT_TRUE(QDir(folder()).mkdir("CommSett.Dat"));
  auto form = openWindow();
  // One report and not five: a file that cannot be opened is not treated as an empty one, whose
  // lists would each be reported.
  EXPECT_EQ(reportsOf("Form_Load").size(), 1u);
  EXPECT_EQ(form->cmbPort.Text(), "1");
  EXPECT_EQ(form->cmbBaudRate.Text(), "115200");
}

TEST_F(FormLoadTest, RefreshReloadsButKeepsCountersCaptionsAndLink) {
  auto form = openWindow();
  form->bCommStarted = true;  // the link has run: the results were computed
  // From here on the window gets values that a fresh one does not have. What the Refresh must keep
  // is told apart from what it must clear by which of them are still there afterwards.
  form->nReading = 4;
  form->nMeasureRow = 2;
  form->nHits = 7;
  form->bFS = true;
  form->bRun = true;
  form->bScanOn = true;
  form->dCalibFactor = 1.5;
  // The three captions are the opposite of those the layout sets (&Auto, &Right(OD), Ma&le), so a
  // load that reset them would be noticed.
  form->cmdAUTOMAN.setCaption("M&anual");
  form->cmdEye.setCaption("&Left(OS)");
  form->cmdSex.setCaption("Fema&le");
  form->lblStatus.setCaption("COMM Read");
  form->txtFld[Fld::Name].setText("Jane Doe");
  form->fgBR.setTextMatrix(3, ReadingGrid::colAL, "23.45");
  form->fgBR.setTextMatrix(3, ReadingGrid::colData, "1,2,3");
  form->fgBR.setTextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL, "23.45");
  form->fgBR.setTextMatrix(ReadingGrid::rowSD, ReadingGrid::colAL, "0.12");
  form->lbl[Lbl::AL].setCaption("23.45");
  form->lbl[Lbl::PcPower].setCaption("21.03");
  form->fgIOL1[0].setTextMatrix(IolGrid::rowTarget, IolGrid::colIOL, "21.00");
  form->Label11.setCaption("Double click to zoom out");

  // Goes through the button, so the wiring of cmdClear is tested too; the second Refresh below
  // calls the handler directly.
  form->cmdClear.click();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form->cmdTGC.Caption(), "TGC ON");  // flips at every load
  EXPECT_TRUE(form->txtFld[Fld::TGC].Enabled());
  EXPECT_EQ(form->txtFld[Fld::TGC].Text(), "28");
  EXPECT_TRUE(form->txtFld[Fld::Name].Text().isEmpty());
  EXPECT_TRUE(form->fgBR.TextMatrix(3, ReadingGrid::colAL).isEmpty());
  EXPECT_TRUE(form->fgBR.TextMatrix(3, ReadingGrid::colData).isEmpty());
  // The previous patient's statistics and results go with the readings.
  EXPECT_EQ(form->fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), "0.00");
  EXPECT_EQ(form->fgBR.TextMatrix(ReadingGrid::rowSD, ReadingGrid::colAL), "0.00");
  EXPECT_EQ(form->lbl[Lbl::AL].Caption(), "");
  // The lens powers return to "00.00", while the axial length label and the grid cell become
  // blank.
  EXPECT_EQ(form->lbl[Lbl::PcPower].Caption(), "00.00");
  EXPECT_EQ(form->fgIOL1[0].TextMatrix(IolGrid::rowTarget, IolGrid::colIOL), "");
  EXPECT_TRUE(form->bCommStarted);
  EXPECT_EQ(form->nReading, 4);
  EXPECT_EQ(form->nMeasureRow, 2);
  EXPECT_EQ(form->nHits, 7);
  EXPECT_TRUE(form->bFS && form->bRun && form->bScanOn);
  EXPECT_EQ(form->dCalibFactor, 1.5);  // no settings file
  EXPECT_EQ(form->cmdAUTOMAN.Caption(), "M&anual");
  EXPECT_EQ(form->cmdEye.Caption(), "&Left(OS)");
  EXPECT_EQ(form->cmdSex.Caption(), "Fema&le");
  EXPECT_EQ(form->lblStatus.Caption(), "COMM Read");
  EXPECT_EQ(form->Label11.Caption(), "Double click to zoom out");

  // A second Refresh flips TGC back, which shows that the caption alternates with every load and
  // is not set to a fixed state.
  form->cmdClear_Click();
  EXPECT_EQ(form->cmdTGC.Caption(), "TGC OFF");
  EXPECT_FALSE(form->txtFld[Fld::TGC].Enabled());
}

// Refresh while the probe streams: the reading cells are emptied but the scan goes on, and the
// readings continue in the row after the last one captured before. The load's redraws of the
// last frame capture nothing.
TEST(FormLoadDuringScan, RefreshKeepsTheScanRunning) {
  acqtest::WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  w.start();
  const QByteArray frame = acqtest::FrameBytes::withEchoes({40, 120, 300}).status(5);
  w.receive(acqtest::repeated(frame, 6));  // four frames to settle, then two readings
  ASSERT_EQ(f.nReading, 2);
  // Both counts are taken after the two readings, so a redraw during the Refresh that captured a
  // reading again would show as a difference.
  const short hits = f.nHits;
  const int beeps = w.beeps.count;

  f.cmdClear_Click();
  EXPECT_EQ(w.reportCount(), 0);
  EXPECT_EQ(f.cmdStartComm.Caption(), "&Stop Scan");
  EXPECT_TRUE(f.MSComm.PortOpen());
  EXPECT_TRUE(f.tmrMain.Enabled());
  EXPECT_TRUE(w.line->takeWritten().isEmpty());  // no stop command
  for (int row = 1; row <= 10; ++row) {
    EXPECT_TRUE(f.fgBR.TextMatrix(row, ReadingGrid::colAL).isEmpty()) << row;
    EXPECT_TRUE(f.fgBR.TextMatrix(row, ReadingGrid::colData).isEmpty()) << row;
  }
  EXPECT_EQ(f.nReading, 2);
  EXPECT_EQ(f.nHits, hits);
  EXPECT_EQ(w.beeps.count, beeps);

  w.receive(frame);
  EXPECT_EQ(f.nReading, 3);
  // The count goes from 2 to 3 and the reading lands in row 3: the row follows nReading, not the
  // first empty row, so rows 1 and 2 stay blank.
  EXPECT_EQ(f.fgBR.TextMatrix(3, ReadingGrid::colAL), "23.16");  // Dense Cat, 1544 m/s
  for (int row : {1, 2, 4}) EXPECT_TRUE(f.fgBR.TextMatrix(row, ReadingGrid::colAL).isEmpty());
  EXPECT_EQ(w.beeps.count, beeps + 1);
  f.tmrMain.setEnabled(false);
}

// The load empties K1 and K2; that is no change the operator made, and the scan goes on.
TEST(FormLoadDuringScan, RefreshWithKeratometryEnteredKeepsTheScanRunning) {
  acqtest::WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  f.txtFld[Fld::K1].setText("43.25");
  f.txtFld[Fld::K2].setText("44.00");
  w.start();
  const QByteArray frame = acqtest::FrameBytes::withEchoes({40, 120, 300}).status(5);
  // Four frames settle the signal and the fifth gives the first reading.
  w.receive(acqtest::repeated(frame, 5));
  ASSERT_EQ(f.nReading, 1);
  // Makes sure that K1 is still filled just before the Refresh; otherwise the load would change
  // nothing and the test would prove nothing.
  ASSERT_EQ(f.txtFld[Fld::K1].Text(), "43.25");

  f.cmdClear_Click();
  EXPECT_EQ(f.txtFld[Fld::K1].Text(), "");
  EXPECT_EQ(f.txtFld[Fld::K2].Text(), "");
  EXPECT_EQ(f.cmdStartComm.Caption(), "&Stop Scan");
  EXPECT_TRUE(f.MSComm.PortOpen());
  EXPECT_TRUE(f.tmrMain.Enabled());
  EXPECT_TRUE(w.line->takeWritten().isEmpty());
  w.receive(frame);
  EXPECT_EQ(f.nReading, 2);
  EXPECT_EQ(w.reportCount(), 0);
  f.tmrMain.setEnabled(false);
}

TEST_F(FormLoadTest, RefreshReadsTheSettingsFileAgain) {
  auto form = openWindow();
  // A constant typed by the operator gives way to the file's 118.4 at the next load.
  form->txtFld[Fld::PcAConstant].setText("117");
  writeSettings(CommSett::encode(validRecord(), {}, CommSett::kRecordLength));
  form->cmdClear_Click();
  EXPECT_EQ(form->cmbPort.Text(), "4");
  EXPECT_DOUBLE_EQ(form->dCalibFactor, 0.25);
  EXPECT_EQ(form->txtFld[Fld::PcAConstant].Text(), "118.4");
}

TEST_F(FormLoadTest, ZoomDoubleClickTwiceReturnsTheGraph) {
  auto form = openWindow();
  // The first double click goes through the wired handler and the second calls the method
  // directly, so both the wiring and the toggle are covered.
  form->Picture1.onDblClick();
  EXPECT_EQ(form->Picture1.Width(), 8900);
  EXPECT_EQ(form->Picture1.Height(), 5600);
  EXPECT_EQ(form->Picture1.Left(), 80);
  EXPECT_EQ(form->FraGraph.Left(), 80);
  EXPECT_EQ(form->FraGraph.Top(), 500);
  EXPECT_EQ(form->FraGraph.Width(), 9000);
  EXPECT_EQ(form->FraGraph.Height(), 6000);
  EXPECT_EQ(form->Label11.Caption(), "Double click to zoom out");
  // In front of the other frames.
  const QObjectList& siblings = form->fraMain.container()->children();
  // Qt keeps child widgets in stacking order and moves a raised one to the end of the list, so the
  // last match is the one in front. The test uses isHidden because isVisible is also false for a
  // child whose window is not on the screen.
  QWidget* topmost = nullptr;
  for (QObject* o : siblings)
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden()) topmost = w;
  EXPECT_EQ(topmost, form->FraGraph.widget());

  form->Picture1_DblClick();
  // The sizes to return to are those after the load, not the layout's first place of the picture.
  EXPECT_EQ(form->Picture1.Left(), 45);
  EXPECT_EQ(form->Picture1.Top(), 180);
  EXPECT_EQ(form->Picture1.Width(), 5025);
  EXPECT_EQ(form->Picture1.Height(), 3270);
  EXPECT_EQ(form->FraGraph.Left(), 90);
  EXPECT_EQ(form->FraGraph.Top(), 3135);
  EXPECT_EQ(form->FraGraph.Width(), 5130);
  EXPECT_EQ(form->FraGraph.Height(), 3510);
  EXPECT_EQ(form->Label11.Caption(), "Double click to zoom in");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FormLoadTest, RefreshOfAZoomedGraphRestoresItsSize) {
  auto form = openWindow();
  form->Picture1_DblClick();
  form->cmdClear_Click();
  EXPECT_EQ(form->Picture1.Width(), 5025);
  EXPECT_EQ(form->FraGraph.Width(), 5130);
  EXPECT_EQ(form->Label11.Caption(), "Double click to zoom out");
}

TEST_F(FormLoadTest, ClockTickShowsTheTimeAndComesBackAfterAReset) {
  auto form = openWindow();
  // The hour runs from 01 to 12, so a midnight shown as 00 would fail, and the day and the hour
  // must have two digits.
  const QRegularExpression format(
      "^(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday),\\d\\d "
      "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} (0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d "
      "(am|pm)$");
  EXPECT_TRUE(form->Timer3.Enabled());
  EXPECT_EQ(form->Timer3.Interval(), 1);
  // Firing the timer by hand runs the handler at once, with no wait for a real tick.
  form->Timer3.fire();
  EXPECT_TRUE(format.match(form->lbl[Lbl::Clock].Caption()).hasMatch())
      << form->lbl[Lbl::Clock].Caption().toStdString();
  // This text does not match the pattern, so the second match proves that the tick wrote the label
  // again.
  form->lbl[Lbl::Clock].setCaption("00.00");  // what the calculation's reset writes
  form->Timer3.fire();
  EXPECT_TRUE(format.match(form->lbl[Lbl::Clock].Caption()).hasMatch());
}

TEST_F(FormLoadTest, HiddenTestButtonStoresTwoWaveforms) {
  auto form = openWindow();
  EXPECT_FALSE(form->cmdCommand1.Visible());
  EXPECT_FALSE(form->cmdCommand1.Enabled());
  form->cmdCommand1_Click();
  for (int row : {1, 2}) {
    // Column 5 is the hidden data column. A trailing comma would add an empty last entry, which
    // the checks of the count and of the last value would both catch.
    const QStringList values = form->fgBR.TextMatrix(row, 5).split(',');
    EXPECT_EQ(values.size(), 501);
    EXPECT_EQ(values.last(), "0");
  }
  EXPECT_NE(form->fgBR.TextMatrix(1, ReadingGrid::colData),
            form->fgBR.TextMatrix(2, ReadingGrid::colData));
  EXPECT_TRUE(form->fgBR.TextMatrix(3, ReadingGrid::colData).isEmpty());
  EXPECT_TRUE(form->fgBR.TextMatrix(1, ReadingGrid::colAL).isEmpty());
}

TEST_F(FormLoadTest, Picture2DoubleClickIsHarmless) {
  auto form = openWindow();
  // Row 10 is the last reading row; the handler is run once with a length in it and once with
  // blanks only.
  form->fgBR.setTextMatrix(10, ReadingGrid::colAL, "23.10");
  form->Picture2_DblClick();
  form->fgBR.setTextMatrix(10, ReadingGrid::colAL, "  ");
  form->Picture2_DblClick();
  EXPECT_TRUE(messages.shown.empty());
}

// The web label opens the edition's address with the desktop's opener, found on PATH.
class WebLabelTest : public FormLoadTest {
 protected:
  void SetUp() override {
    FormLoadTest::SetUp();
    // PATH belongs to the whole process, so the tests below would change it for every later test
    // if it were not put back. GoogleTest runs TearDown even when an ASSERT ends the test early.
    m_path = qgetenv("PATH");
  }
  void TearDown() override { qputenv("PATH", m_path); }
  QByteArray m_path;
};

TEST_F(WebLabelTest, ClickPassesTheAddressAsOneArgument) {
  const QString bin = QDir(folder()).filePath("bin");
  ASSERT_TRUE(QDir().mkpath(bin));
  const QString log = QDir(folder()).filePath("opened.txt");
  QFile script(QDir(bin).filePath("xdg-open"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script writes the number of its arguments and the first one to a temporary file and then
  // renames it. The log thus appears complete or not at all, and the wait below cannot read half a
  // line.
  script.write(QString("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                   .arg(log)
                   .toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The folder with the script comes first so that it wins over an installed xdg-open; the system
  // folders stay because the script needs mv.
  qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");

  auto form = openWindow();
  form->lblWwwVantaro.onClick();
  // The opener runs as a process of its own, so the test waits up to ten seconds for the log.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
  QFile opened(log);
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
  // The leading 1 shows that the address arrived as a single argument.
  EXPECT_EQ(opened.readAll().trimmed(), "1|https://www.rimbal.example");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WebLabelTest, OpenerThatCannotStartIsReportedAndTheProgramGoesOn) {
  const QString empty = QDir(folder()).filePath("nothing");
  ASSERT_TRUE(QDir().mkpath(empty));
  // With only an empty folder on PATH no opener can be found, which makes the start itself fail.
  qputenv("PATH", empty.toLocal8Bit());
  auto form = openWindow();
  form->lblWwwVantaro_Click();
  EXPECT_EQ(reportsOf("lblWwwVantaro_Click").size(), 1u);
  form->Timer3.fire();
  EXPECT_FALSE(form->lbl[Lbl::Clock].Caption().isEmpty());
}

// Enter moves the focus on as Tab does and still reaches the focused control.
TEST_F(FormLoadTest, EnterActsAsTab) {
  auto form = openWindow();
  form->Show();
  // Keyboard focus exists only in an active window, so the test stops here if the window does not
  // become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->widget()));
  form->txtFld[Fld::Name].SetFocus();
  QTRY_VERIFY(form->txtFld[Fld::Name].hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // ID follows Name because layoutPatient places them in that order and the tab order is built
  // from it.
  QTRY_VERIFY(form->txtFld[Fld::ID].hasFocus());

  // In the multi-line address the Enter also types a line break.
  form->cmdSettings_Click();
  // The address can take the focus only after cmdSettings_Click, as the layout leaves the settings
  // panel hidden and disabled.
  form->txtAddress.SetFocus();
  QTRY_VERIFY(form->txtAddress.hasFocus());
  QTest::keyClicks(QApplication::focusWidget(), "Line one");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTRY_VERIFY(form->txtDrName.hasFocus());
  // The break is expected as CR and LF, the form in which the settings record holds it too.
  EXPECT_EQ(form->txtAddress.Text(), "Line one\r\n");
}

}  // namespace
