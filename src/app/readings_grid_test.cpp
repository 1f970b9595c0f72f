// Tests of the readings grid of the main window: re-measure, selection and in-place editing.
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "platform/serial/memory_serial_device.h"
#include "tests/support/pty_probe_test_support.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Drives the main window's grid handlers against an in-memory serial line and checks the cells,
// axial length box, scan state and bytes written. SetUp must run first: it fills the ten reading
// rows and routes MSComm to the shared line object, so a test can set the line's faults before a
// handler runs and read its output afterwards. Most tests call the handlers directly with chosen
// arguments. The folder and message recorder are declared before the form, so they exist when it
// is built and outlive it.
class ReadingsGridTest : public ::testing::Test {
 protected:
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form{profiles::VantaroTessel2E, tempDir.path()};
  std::shared_ptr<MemorySerialLine> line = std::make_shared<MemorySerialLine>();

  void SetUp() override {
    setAppTitle(form.profile().sAppTitle);
    form.Show();
    form.MSComm.setProgramFolder(tempDir.path());
    // The factory captures its own copy of the shared pointer, so the device that MSComm opens and
    // the test work on the same line state.
    form.MSComm.setDeviceFactory(
        [l = line](const QString& path) { return std::make_unique<MemorySerialDevice>(l, path); });
    // Each cell holds "row.column", so a value found elsewhere names its source: "7.4" can only be
    // row 7, axial length column. Column 5 gets a short sample list as the stored waveform.
    for (int row = 1; row <= 10; ++row) {
      for (int col = 1; col <= 4; ++col)
        form.fgBR.setTextMatrix(row, col, QStringLiteral("%1.%2").arg(row).arg(col));
      form.fgBR.setTextMatrix(row, 5, QStringLiteral("1,2,3"));
    }
    form.fgBR.setTextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL, QStringLiteral("23.30"));
    // Nonzero counters let a test tell a reset from an untouched value: Delete sets nHits to 0 and
    // leaves nReading at 10.
    form.nReading = 10;
    form.nHits = 7;
    // Drops anything reported while the window was being set up, so message counts cover the
    // tested action alone.
    messages.shown.clear();
  }

  // Calls the handler directly, without a key event. The key needs a variable because the handler
  // takes it by reference; 46 is the code it accepts as Delete.
  void pressDelete(int row) {
    form.fgBR.setRow(row);
    int key = 46;
    form.fgBR_KeyDown(key, 0);
  }
  void expectRowKept(int row) {
    EXPECT_EQ(form.fgBR.TextMatrix(row, 4), QStringLiteral("%1.4").arg(row));
    EXPECT_EQ(form.fgBR.TextMatrix(row, 5), QStringLiteral("1,2,3"));
  }
};

TEST_F(ReadingsGridTest, DeleteEmptiesTheRowAndResumesTheStream) {
  form.fgBR.setRow(4);
  form.fgBR.SetFocus();
  // A real key event on the table widget, so this also covers the path from the widget to
  // fgBR_KeyDown.
  QTest::keyClick(form.fgBR.table(), Qt::Key_Delete);

  for (int col = 1; col <= 5; ++col) EXPECT_EQ(form.fgBR.TextMatrix(4, col), QString()) << col;
  expectRowKept(3);
  expectRowKept(5);
  EXPECT_EQ(form.lbl[Lbl::AL].Caption(), QString());
  EXPECT_EQ(form.txtALX.Text(), QString());
  EXPECT_EQ(form.nHits, 0);
  EXPECT_EQ(form.nMeasureRow, 4);
  EXPECT_EQ(form.nReading, 10);
  EXPECT_TRUE(form.bScanOn);
  EXPECT_TRUE(form.bRun);
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
  EXPECT_TRUE(line->open);
  // One ENQ byte is the whole output of a resumed scan; the handler sends it after the port opens
  // and before it enables the timer.
  EXPECT_EQ(line->takeWritten(), QByteArray("\x05"));
  EXPECT_TRUE(form.tmrMain.Enabled());
  // Resuming by Delete does not count as a Start, so a later Delete on a closed port would again
  // take the Settings panel's values.
  EXPECT_FALSE(form.bCommStarted);
  EXPECT_TRUE(messages.shown.empty());
  form.tmrMain.setEnabled(false);
}

TEST_F(ReadingsGridTest, DeleteBeforeAnyStartUsesTheSettingsPanelsLine) {
  // Both values differ from what the test expects of no other source, and must be chosen before
  // Delete, because the handler copies them to MSComm just before opening the port.
  form.cmbBaudRate.setText(QStringLiteral("230400"));
  form.cmbPort.setText(QStringLiteral("3"));
  pressDelete(4);
  EXPECT_EQ(form.MSComm.CommPort(), 3);
  EXPECT_EQ(form.MSComm.Settings(), QStringLiteral("230400,N,8,1"));
  EXPECT_EQ(line->settings.baudRate, 230400);
  EXPECT_EQ(line->takeWritten(), QByteArray("\x05"));
  form.tmrMain.setEnabled(false);
}

TEST_F(ReadingsGridTest, DeleteOnAnOpenPortOnlyMarksTheRow) {
  // With the port already open the handler returns after marking the row, so it sends no second
  // ENQ and leaves the timer as it was.
  form.MSComm.setPortOpen(true);
  pressDelete(2);
  EXPECT_EQ(form.nMeasureRow, 2);
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
  EXPECT_TRUE(line->takeWritten().isEmpty());
  EXPECT_FALSE(form.tmrMain.Enabled());
}

TEST_F(ReadingsGridTest, DeleteOnSummaryRowsAndOtherKeysDoNothing) {
  struct Case {
    int row;
    int key;
  };
  // Rows 11 and 12 are AVG and SD, refused even with Delete; the other cases use a valid reading
  // row with a key other than 46.
  const Case cases[] = {{11, 46}, {12, 46}, {4, 8}, {4, 65}, {4, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " key " << c.key);
    form.fgBR.setRow(c.row);
    // Filled after the row is set, since the row change handler writes the selected row's axial
    // length into this box.
    form.txtALX.setText(QStringLiteral("1.00"));
    int key = c.key;
    form.fgBR_KeyDown(key, 0);
    for (int row = 1; row <= 10; ++row) expectRowKept(row);
    EXPECT_EQ(form.txtALX.Text(), QStringLiteral("1.00"));
    EXPECT_EQ(form.nMeasureRow, 0);
    EXPECT_EQ(form.nHits, 7);
    EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
    EXPECT_FALSE(line->open);
  }
}

// A start that fails is reported, and the scan button does not read as a running scan.
TEST_F(ReadingsGridTest, APortThatCannotBeOpenedIsReportedAndTheScanStaysStopped) {
  struct Case {
    const char* name;
    bool present;
    bool openFails;
  };
  for (const Case& c : {Case{"no device", false, false}, Case{"open fails", true, true}}) {
    SCOPED_TRACE(c.name);
    line->present = c.present;
    line->openFails = c.openFails;
    messages.shown.clear();
    pressDelete(6);
    // Exactly one report: the handler returns at the failed open, before the ENQ and the timer
    // could add failures of their own.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.endsWith(
        QStringLiteral("\r\nin Vantaro Tessel2E.frmPatn.fgBR_KeyDown at line 0")))
        << messages.shown[0].text.toStdString();
    // The row is marked before the port is tried, so the mark survives the failure, while the
    // caption and bScanOn are put back.
    EXPECT_EQ(form.nMeasureRow, 6);
    EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
    EXPECT_FALSE(form.bScanOn);
    EXPECT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Close"));
    EXPECT_FALSE(form.MSComm.PortOpen());
    EXPECT_FALSE(form.tmrMain.Enabled());
    EXPECT_TRUE(line->takeWritten().isEmpty());
  }
}

// The program's port 1 is ports/com1 in its folder, here a link to a pseudo-terminal.
TEST(ReadingsGridPty, DeleteSendsTheStartByteOnARealLine) {
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  PtyProbe probe(tempDir.path());

  frmPatn form(profiles::VantaroTessel2E, tempDir.path());
  form.MSComm.setProgramFolder(tempDir.path());
  form.fgBR.setTextMatrix(2, ReadingGrid::colAL, QStringLiteral("23.22"));
  form.fgBR.setRow(2);
  int key = 46;
  form.fgBR_KeyDown(key, 0);
  ASSERT_TRUE(form.MSComm.PortOpen());
  EXPECT_TRUE(form.tmrMain.Enabled());
  form.tmrMain.setEnabled(false);

  EXPECT_EQ(probe.received(), QByteArray(1, '\x05'));
  EXPECT_TRUE(messages.shown.empty());
  form.MSComm.setPortOpen(false);
}

TEST_F(ReadingsGridTest, SelectingARowUsesItsAxialLength) {
  form.lbl[Lbl::AL].setCaption(QStringLiteral("kept"));
  form.txtALX.setText(QStringLiteral("kept"));
  // Row 12 makes the handler return before it writes, so both marker texts must survive.
  form.fgBR_AfterRowColChange(1, 1, 12, 1);  // SD
  EXPECT_EQ(form.lbl[Lbl::AL].Caption(), QStringLiteral("kept"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("kept"));

  form.fgBR_AfterRowColChange(1, 1, 11, 1);  // AVG
  EXPECT_EQ(form.lbl[Lbl::AL].Caption(), QStringLiteral("23.30"));
  // The mean of the filled rows would be 5.9, so 23.30 also shows that the calculation leaves the
  // AVG row alone while the link has not been started.
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.30"));

  form.fgBR_AfterRowColChange(11, 1, 7, 2);
  EXPECT_EQ(form.lbl[Lbl::AL].Caption(), QStringLiteral("7.4"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("7.4"));
  EXPECT_TRUE(messages.shown.empty());
}

// Once the link has been started the calculation leaves the average in the box; the selected or
// edited reading is put back.
TEST_F(ReadingsGridTest, TheCalculationWorksWithTheSelectedReading) {
  form.bCommStarted = true;
  // Emptied rows do not count, so the average covers just the three readings set next: (23.10 +
  // 23.50 + 23.30) / 3 = 23.30.
  for (int row = 1; row <= 10; ++row) form.fgBR.setTextMatrix(row, 4, QString());
  form.fgBR.setTextMatrix(1, ReadingGrid::colAL, QStringLiteral("23.10"));
  form.fgBR.setTextMatrix(2, ReadingGrid::colAL, QStringLiteral("23.50"));
  form.fgBR.setTextMatrix(3, ReadingGrid::colAL, QStringLiteral("23.30"));

  // Row 2 holds 23.50, which differs from the average of 23.30, so the box shows whether the
  // handler restored the reading after the calculation.
  form.fgBR_AfterRowColChange(1, 1, 2, 1);
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), QStringLiteral("23.30"));
  EXPECT_EQ(form.lbl[Lbl::AL].Caption(), QStringLiteral("23.50"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.50"));

  form.fgBR.setTextMatrix(3, ReadingGrid::colAL, QStringLiteral("23.9"));
  form.fgBR_AfterEdit(3, 4);
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), QStringLiteral("23.50"));
  // The average is now (23.10 + 23.50 + 23.90) / 3 = 23.50. The box takes the cell's text after
  // the calculation, hence 23.90 with two decimals rather than the 23.9 entered.
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.90"));
}

TEST_F(ReadingsGridTest, SelectingAReadingShowsItsStoredWaveform) {
  form.disp_chart();
  const QImage live = form.Picture1.image();

  // A blank counts as no waveform because the handler trims the cell before testing it.
  form.fgBR.setTextMatrix(3, ReadingGrid::colData, QStringLiteral(" "));
  form.fgBR_AfterRowColChange(1, 1, 3, 1);
  EXPECT_EQ(form.Picture1.image(), live);  // no stored waveform: the graph stays

  form.fgBR.setTextMatrix(3, ReadingGrid::colData, QStringLiteral("12,300,7"));
  form.fgBR_AfterRowColChange(1, 1, 3, 1);
  EXPECT_NE(form.Picture1.image(), live);
}

TEST_F(ReadingsGridTest, OnlyReadingCellsCanBeEdited) {
  struct Case {
    int row, col;
    bool cancelled;
  };
  const Case cases[] = {{1, 0, true},  {5, 0, true},   {11, 1, true}, {12, 4, true},
                        {1, 1, false}, {10, 4, false}, {10, 5, false}};
  for (const Case& c : cases) {
    // Starts false for each case because the handler only ever sets it to true.
    bool cancel = false;
    form.fgBR_BeforeEdit(c.row, c.col, cancel);
    EXPECT_EQ(cancel, c.cancelled) << c.row << "," << c.col;
  }
}

TEST_F(ReadingsGridTest, TheCellEditorFiltersKeysOfTheDistanceColumns) {
  struct Case {
    int col;
    const char* stored;
    char key;
    bool accepted;
  };
  // A trimmed text of 5 characters is full and refuses even backspace, as " 23.45 " shows. A minus
  // sign passes for "12" but not for "1.5", which has a point, and 'n' passes because its code is
  // 110.
  const Case cases[] = {
      {2, "0.6", '7', true},    {2, "0.6", '.', true},       {2, "0.6", '-', false},
      {3, "12", '-', true},     {3, "1.5", '-', false},      {3, "", '-', true},
      {2, "23.45", '1', false}, {4, " 23.45 ", '\b', false}, {4, "23.4", '\b', true},
      {4, "", 'n', true},       {4, "", 'a', false},         {5, "", 'E', false},
      {1, "23.45", 'a', true},  // the ACD column is not filtered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "col " << c.col << " '" << c.stored << "' " << c.key);
    form.fgBR.setTextMatrix(2, c.col, QString::fromLatin1(c.stored));
    int key = static_cast<unsigned char>(c.key);
    form.fgBR_KeyPressEdit(2, c.col, key);
    // A refused key comes back as 0, an accepted one unchanged.
    EXPECT_EQ(key, c.accepted ? static_cast<unsigned char>(c.key) : 0);
  }
}

TEST_F(ReadingsGridTest, AnEditShowsTheRowsAxialLength) {
  form.txtALX.setText(QStringLiteral("1.00"));
  // The edited column is 2, yet the box takes column 4 of the same row.
  form.fgBR_AfterEdit(3, 2);
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("3.4"));
}

}  // namespace
