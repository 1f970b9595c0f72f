// The Settings panel: open, cancel, the calibration check, and Save into CommSett.Dat with the
// record read back by the next load, across the editions' record lengths.
#include "app/settings_record.h"
#include "app/window_test_support.h"
#include "tests/support/child_process_test_support.h"

#include <QFileInfo>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace {

using SettingsPanelTest = WindowTest;

// Must equal the text in cmdSave_Click to the character, including the two blanks at its end.
const char kRangeMessage[] = "Enter valid Caliberation Range (-3.00 to +3.00)  ";

// Clicks the buttons instead of calling the handlers, so their wiring is covered too. Opening
// disables the main frame and Cancel enables it again; the panel is both hidden and disabled while
// closed.
TEST_F(SettingsPanelTest, OpenAndCancel) {
  auto form = openWindow();
  EXPECT_FALSE(form->FraCommunicationSettings.Visible());
  EXPECT_FALSE(form->FraCommunicationSettings.Enabled());
  EXPECT_EQ(form->FraCommunicationSettings.BackColor(), 0xC0FFFFu);

  form->cmdSettings.click();
  EXPECT_TRUE(form->FraCommunicationSettings.Visible());
  EXPECT_TRUE(form->FraCommunicationSettings.Enabled());
  EXPECT_FALSE(form->fraMain.Enabled());
  EXPECT_EQ(form->widget()->focusWidget(), form->cmbPort.widget());

  // Changed to show that Cancel only closes the panel: the new text is neither undone nor written
  // to the file.
  form->cmbBaudRate.setText("9600");
  form->cmdCancel.click();
  EXPECT_FALSE(form->FraCommunicationSettings.Visible());
  EXPECT_FALSE(form->FraCommunicationSettings.Enabled());
  EXPECT_TRUE(form->fraMain.Enabled());
  EXPECT_FALSE(QFileInfo::exists(settingsPath()));
  EXPECT_EQ(form->cmbBaudRate.Text(), "9600");  // kept for the next Start
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SettingsPanelTest, SaveWritesTheRecordAndRefreshReadsItBack) {
  auto form = openWindow();
  form->cmdSettings_Click();
  form->cmbPort.setText("7");
  form->cmbBaudRate.setText("38400");
  form->cmbDataBit.setText("7");
  form->cmbStopBit.setText("0");
  form->cmbParity.setText("EVEN");
  form->txtCF.setText("1.25");
  // The name field holds 254 characters, so the cut falls after 250 N's and "ABCD". The varied
  // letters would reveal a cut that is off by one.
  const QString longName = QString(250, 'N') + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ") +
                           QString(24, 'x');  // 300 characters
  form->txtHosp_Name.setText(longName);
  form->txtAddress.setText("12 Lake View\r\nNorth Town");
  // The outer blanks are written as typed and only go when the record is loaded, as the checks on
  // the file and on the box show.
  form->txtDrName.setText("  Dr. Sen  ");
  form->txtFld[Fld::PcAConstant].setText("118.4");
  form->txtFld[Fld::AcAConstant].setText("115.3");
  form->cmdSave.click();

  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(form->FraCommunicationSettings.Visible());
  EXPECT_TRUE(form->fraMain.Enabled());
  EXPECT_DOUBLE_EQ(form->dCalibFactor, 1.25);

  const QByteArray file = readSettings();
  // 818 is the 808-byte short record plus two A-constants of 5 bytes each.
  ASSERT_EQ(file.size(), 818);
  // Five fields without separators: port "7 " in 2 bytes, baud rate "38400 " in 6, data bits "7",
  // stop bits "0" and parity "EVEN".
  EXPECT_EQ(file.mid(0, 14), "7 38400 70EVEN");
  EXPECT_EQ(file.mid(14, 5), "1.25 ");
  EXPECT_EQ(file.mid(19, 254), longName.left(254).toLatin1());
  EXPECT_EQ(file.mid(273, 24), "12 Lake View\r\nNorth Town");
  // The address takes 24 bytes from 273, CR LF included, and blanks fill the other 230 up to the
  // doctor's name at 527.
  EXPECT_EQ(file.mid(297, 230), QByteArray(230, ' '));
  EXPECT_EQ(file.mid(527, 11), "  Dr. Sen  ");
  // The three reserved fields of 9 bytes are filled with zero bytes, unlike the text fields, which
  // are padded with blanks.
  EXPECT_EQ(file.mid(781, 27), QByteArray(27, '\0'));
  EXPECT_EQ(file.mid(808, 10), "118.4115.3");

  // Refresh reads it back, blanks at either end removed.
  form->cmbPort.setText("1");
  form->txtHosp_Name.setText("");
  form->txtFld[Fld::PcAConstant].setText("");
  // Three boxes were changed beforehand, so their checks pass only if the values really come back
  // from the file.
  form->cmdClear_Click();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form->cmbPort.Text(), "7");
  EXPECT_EQ(form->cmbBaudRate.Text(), "38400");
  EXPECT_EQ(form->cmbDataBit.Text(), "7");
  EXPECT_EQ(form->cmbStopBit.Text(), "0");
  EXPECT_EQ(form->cmbParity.Text(), "EVEN");
  EXPECT_EQ(form->txtCF.Text(), "1.25");
  EXPECT_EQ(form->txtHosp_Name.Text(), longName.left(254));
  EXPECT_EQ(form->txtAddress.Text(), "12 Lake View\r\nNorth Town");
  EXPECT_EQ(form->txtDrName.Text(), "Dr. Sen");
  EXPECT_EQ(form->txtFld[Fld::PcAConstant].Text(), "118.4");
  EXPECT_EQ(form->txtFld[Fld::AcAConstant].Text(), "115.3");

  // A new window (the next start) sees the same.
  auto next = openWindow();
  EXPECT_EQ(next->txtHosp_Name.Text(), longName.left(254));
  EXPECT_DOUBLE_EQ(next->dCalibFactor, 1.25);
}

// Calibration texts at and beyond the range: saved ones land in the file, refused ones give the
// message, "0.00" in the field, no file and an unchanged calibration factor.
struct CalibCase {
  // Text typed into the calibration box.
  const char* text;
  bool saved;
  // Expected file text before it is padded to 5 bytes; not looked at for a refused case.
  const char* stored;
  // Expected dCalibFactor after a save; a refused case is checked against the starting 0.5
  // instead.
  double factor;
};

// Found by gtest through the argument's namespace, so a failing case is shown by its text and not
// as raw bytes.
void PrintTo(const CalibCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CalibrationRange : public SettingsPanelTest,
                         public ::testing::WithParamInterface<CalibCase> {};

TEST_P(CalibrationRange, SavedOrRefused) {
  const CalibCase& c = GetParam();
  auto form = openWindow();
  // No saved case yields 0.5, so the value tells an untouched factor from a newly taken one.
  form->dCalibFactor = 0.5;
  form->cmdSettings_Click();
  form->txtCF.setText(c.text);
  form->cmdSave_Click();
  if (c.saved) {
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(readSettings().mid(14, 5), QByteArray(c.stored).leftJustified(5, ' '));
    EXPECT_DOUBLE_EQ(form->dCalibFactor, c.factor);
    EXPECT_FALSE(form->FraCommunicationSettings.Visible());
  } else {
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kRangeMessage);
    EXPECT_EQ(messages.shown[0].title, "Vantaro Tessel2E");
    EXPECT_EQ(messages.shown[0].buttons, MsgBoxStyle::vbOKOnly);
    EXPECT_EQ(form->txtCF.Text(), "0.00");
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    EXPECT_DOUBLE_EQ(form->dCalibFactor, 0.5);
    EXPECT_TRUE(form->FraCommunicationSettings.Visible());
    // The operator is put back into the box to correct the value, which is possible because a
    // refusal leaves the panel open.
    EXPECT_EQ(form->widget()->focusWidget(), form->txtCF.widget());
  }
}

// Both limits are inclusive. "abc" and an empty box count as 0 and are saved, while "1,5" is not
// read as 1.5 but as a number outside the range. For "-.125" the file text is cut to the 5
// characters "-0.12", whereas the factor in memory is taken from the box and keeps -0.125.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, CalibrationRange,
    ::testing::Values(CalibCase{"3", true, "3", 3}, CalibCase{"-3", true, "-3", -3},
                      CalibCase{"3.01", false, "", 0}, CalibCase{"-3.01", false, "", 0},
                      CalibCase{"abc", true, "0", 0}, CalibCase{"", true, "0", 0},
                      CalibCase{"1,5", false, "", 0}, CalibCase{"-.125", true, "-0.12", -0.125}));

// The panel is never opened here, and cmdSave_Click moves the focus to the box only while the
// panel is visible. The single message shows that no step added an error report of its own.
TEST_F(SettingsPanelTest, RefusedSaveWithThePanelClosedLeavesTheFocusAlone) {
  auto form = openWindow();
  form->txtCF.setText("9");
  form->cmdSave_Click();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(form->txtCF.Text(), "0.00");
  EXPECT_FALSE(form->FraCommunicationSettings.Visible());
}

// A short file ends where the A-constants would begin, so they load as empty text. The save then
// extends the file to 818 bytes and writes the two fields as blanks.
TEST_F(SettingsPanelTest, EditionOneFileReadByATwoEdition) {
  CommSett old;
  old.sPort = "2";
  old.sBaudRate = "57600";
  old.sDataBits = "8";
  old.sStopBits = "1";
  old.sParity = "ODD";
  old.sCalibFactor = "-0.5";
  old.sHospName = "Old Clinic";
  writeSettings(CommSett::encode(old, {}, CommSett::kShortRecordLength));
  ASSERT_EQ(readSettings().size(), 808);

  auto form = openWindow();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form->cmbPort.Text(), "2");
  EXPECT_EQ(form->cmbParity.Text(), "ODD");
  EXPECT_DOUBLE_EQ(form->dCalibFactor, -0.5);
  for (int i = 10; i <= 15; ++i) EXPECT_TRUE(form->txtFld[i].Text().isEmpty()) << i;
  form->cmdSave_Click();
  const QByteArray file = readSettings();
  ASSERT_EQ(file.size(), 818);
  EXPECT_EQ(file.mid(19, 10), "Old Clinic");
  EXPECT_EQ(file.mid(808, 10), QByteArray(10, ' '));
}

// The short edition rewrites only the first 808 bytes, so the ten bytes of A-constants behind them
// count as the tail and are copied over unchanged.
TEST_F(SettingsPanelTest, EditionOneKeepsTheAConstantsOfATwoEditionFile) {
  CommSett rec;
  rec.sPort = "5";
  rec.sBaudRate = "115200";
  rec.sDataBits = "8";
  rec.sStopBits = "1";
  rec.sParity = "NONE";
  rec.sAConstPC = "118.4";
  rec.sAConstAC = "115.3";
  QByteArray bytes = CommSett::encode(rec, {}, CommSett::kRecordLength);
  // Fills the first reserved field with text, which has to survive both the load and the save.
  bytes.replace(781, 9, "RESERVED!");
  writeSettings(bytes);

  auto form = openWindow(profiles::VantaroTessel);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form->cmbPort.Text(), "5");
  EXPECT_TRUE(form->txtFld[Fld::PcAConstant].Text().isEmpty());
  form->cmbPort.setText("6");
  // This edition neither loads nor stores A-constants; 117.0 must not replace the 118.4 in the
  // file.
  form->txtFld[Fld::PcAConstant].setText("117.0");
  form->cmdSave_Click();
  const QByteArray file = readSettings();
  ASSERT_EQ(file.size(), 818);
  EXPECT_EQ(file.mid(0, 2), "6 ");
  EXPECT_EQ(file.mid(781, 9), "RESERVED!");
  EXPECT_EQ(file.mid(808, 10), "118.4115.3");
}

TEST_F(SettingsPanelTest, EditionOneWrites808Bytes) {
  auto form = openWindow(profiles::VantaroTessel);
  form->txtFld[Fld::PcAConstant].setText("117.0");
  form->cmdSave_Click();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(readSettings().size(), 808);
}

// Bytes past the 818-byte record belong to no field, yet a save has to carry them into the new
// file.
TEST_F(SettingsPanelTest, LongerFileKeepsItsTailAfterSave) {
  auto form = openWindow();
  QByteArray bytes = CommSett::encode(CommSett{}, {}, CommSett::kRecordLength);
  bytes.append("TAIL-DATA");
  writeSettings(bytes);
  form->txtHosp_Name.setText("Clinic");
  form->cmdSave_Click();
  const QByteArray file = readSettings();
  ASSERT_EQ(file.size(), 818 + 9);
  EXPECT_EQ(file.mid(818), "TAIL-DATA");
  EXPECT_EQ(file.mid(19, 6), "Clinic");
}

// Save into a place that cannot be written: each failing step is reported, the panel still
// closes, the calibration factor is still taken, and the program goes on.
TEST_F(SettingsPanelTest, SettingsFileThatCannotBeWritten) {
  // A folder under the file's name makes the opening fail whatever the user's permissions are.
  ASSERT_TRUE(QDir(folder()).mkdir("CommSett.Dat"));
  auto form = openWindow();
  // Loading may already have reported the unreadable file; only the messages of the save are to be
  // counted.
  messages.shown.clear();
  form->cmdSettings_Click();
  form->txtCF.setText("0.75");
  form->cmdSave_Click();
  const auto reports = reportsOf("cmdSave_Click");
  // The opening step fails first, which leaves no existing bytes, and so the writing step fails as
  // well. The steps after them still run.
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports.size(), messages.shown.size());
  EXPECT_FALSE(form->FraCommunicationSettings.Visible());
  EXPECT_TRUE(form->fraMain.Enabled());
  EXPECT_DOUBLE_EQ(form->dCalibFactor, 0.75);
  form->cmdClear_Click();  // still running
  EXPECT_EQ(form->cmbPort.Text(), "1");
}

TEST_F(SettingsPanelTest, FolderWithoutWritePermission) {
  const QString locked = QDir(folder()).filePath("locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
  {
    // Some users, such as root, can write despite the permissions. The probe finds that out, and
    // the test is skipped after the permissions are restored.
    QFile probe(QDir(locked).filePath("probe"));
    if (probe.open(QIODevice::WriteOnly)) {
      probe.close();
      probe.remove();
      QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      GTEST_SKIP() << "permissions do not stop writes for this user";
    }
  }
  // The window is built directly because it needs the locked folder, so the application title has
  // to be set here.
  setAppTitle(profiles::VantaroTessel2E.sAppTitle);
  auto form = std::make_unique<frmPatn>(profiles::VantaroTessel2E, locked);
  form->cmdSave_Click();
  EXPECT_EQ(reportsOf("cmdSave_Click").size(), 2u);
  EXPECT_FALSE(QFileInfo::exists(QDir(locked).filePath("CommSett.Dat")));
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A Save that cannot finish leaves the file that was there, byte for byte, or no file at all;
// the failure is reported as before.
TEST_F(SettingsPanelTest, SaveOnAFullDiskLeavesTheFileAsItWas) {
  QByteArray earlier = CommSett::encode(CommSett{}, {}, CommSett::kRecordLength);
  earlier.replace(19, 12, "Old Hospital");
  earlier.append("TAIL-DATA");
  // Two starting points: no file at all, and a full record with a 9-byte tail.
  const std::optional<QByteArray> before[] = {std::nullopt, earlier};
  for (const auto& file : before) {
    QFile::remove(settingsPath());
    if (file) writeSettings(*file);
    auto form = openWindow();
    messages.shown.clear();
    form->txtHosp_Name.setText("New Hospital");
    // The limit lies far below the 818 bytes of a record, so the file can be opened but not
    // written in full. The texts are returned as one string for the check outside.
    const std::optional<std::string> texts = runWithFileSizeLimit(100, [&] {
      form->cmdSave_Click();
      std::string shown;
      for (const MessageRequest& box : messages.shown) shown += box.text.toStdString() + "\n";
      return shown;
    });
    // Exactly one message: the opening succeeds and only the writing step fails.
    EXPECT_EQ(texts, "Disk full\r\nin Vantaro Tessel2E.frmPatn.cmdSave_Click at line 0\n");
    EXPECT_EQ(QFileInfo::exists(settingsPath()), file.has_value());
    if (file) {
      EXPECT_EQ(readSettings(), *file);
    }
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), file ? 1 : 0);
  }
}

}  // namespace
