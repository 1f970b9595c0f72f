#include "app/report/desktop_report_services.h"

#include "app/report/mod_html.h"
#include "platform/forms/message_service.h"
#include "platform/system/program_start_test_support.h"
#include "platform/system/registry_store_test_support.h"
#include "report/html_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kHelper = QStringLiteral(VT_SYSTEM_TEST_HELPER);

// Members are built in the order declared, so services must stay above report, which keeps working
// through it until it is destroyed first.
class DesktopReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    argsFile = folder.filePath("args.txt");
    // The started helper inherits this process's environment, so the variable must be set before a
    // report starts it.
    qputenv("VT_ARGS_FILE", argsFile.toLocal8Bit());
    report.ReportPath(folder.path());
    report.ColumnHeadings("Name,Value");
  }

  // modHTML reads the value at enumeration index 1. The unnamed value takes index 0 and moves Path
  // to 1; with Path alone nothing would be found.
  void registerProgram(const QString& key, const QString& value) {
    registry().setValue(RegistryRoot::HKEY_LOCAL_MACHINE, key, "", "unused");
    registry().setValue(RegistryRoot::HKEY_LOCAL_MACHINE, key, "Path", value);
  }

  // 1 opens the page with the spreadsheet program, 0 with the browser.
  void run(short spreadsheet) {
    report.GenerateHTMLReport(ReportTable::fromRows({{"a", "1"}}), false, "", spreadsheet, "");
  }

  QTemporaryDir folder;
  QString argsFile;
  TemporaryRegistry temporaryRegistry;
  ScriptedMessages messages;
  DesktopReportServices services;
  HTMLReport report{services};
};

// A shell would split this path at its blanks and run the touch command; the program must get it
// whole.
TEST_F(DesktopReportTest, ReportPathWithBlanksAndShellCharactersIsOneArgument) {
  const QString odd = folder.filePath("my reports; touch x $(id) & more");
  ASSERT_TRUE(QDir().mkpath(odd));
  report.ReportPath(odd);
  registerProgram(modHTML::kSpreadsheetKey, kHelper);
  run(1);
  EXPECT_EQ(recordedArguments(argsFile), QStringList{odd + "/HTMLRpt.html"});
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(QFile::exists(folder.filePath("x")));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The browser does not take the focus from us: keys meant for it would be typed into the
// operator's field.
TEST_F(DesktopReportTest, BrowserIsTheRegisteredFoldersProgramAndNoKeysReachOurFocusedField) {
  const QString browser = folder.filePath("browser folder");
  ASSERT_TRUE(QDir().mkpath(browser));
  ASSERT_TRUE(QFile::link(kHelper, browser + "/iexplore.exe"));
  // sGetIEPath drops the last character and appends the program: "browser folder;" becomes
  // "browser folder/iexplore.exe", the link made above.
  registerProgram(modHTML::kBrowserKey, browser + ";");
  QLineEdit patientName("SMITH");
  patientName.show();
  patientName.activateWindow();
  patientName.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&patientName));
  run(0);
  EXPECT_EQ(recordedArguments(argsFile), QStringList{report.reportFilePath()});
  // Several rounds, so that keys posted late would have arrived before the text is compared.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(patientName.text(), "SMITH") << patientName.text().toStdString();
  EXPECT_TRUE(patientName.hasFocus());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DesktopReportTest, WindowOfTheEarlierPageIsClosed) {
  registerProgram(modHTML::kSpreadsheetKey, kHelper);
  QWidget earlier;
  earlier.setWindowTitle("HTML Report - Microsoft Internet Explorer");
  earlier.show();
  run(1);
  EXPECT_FALSE(earlier.isVisible());
}

// Without headings the report ends before it looks for a program, so the unregistered browser adds
// no second message.
TEST_F(DesktopReportTest, MessagesAreInformationBoxes) {
  report.ColumnHeadings("");
  run(0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Column Header details not mentioned!");
  EXPECT_EQ(messages.shown[0].title, "HTML Report");
  EXPECT_EQ(messages.shown[0].icon(), MsgBoxStyle::vbInformation);
  EXPECT_EQ(messages.shown[0].buttonSet(), MsgBoxStyle::vbOKOnly);
}

TEST_F(DesktopReportTest, ProgramThatCannotBeStartedIsTold) {
  registerProgram(modHTML::kSpreadsheetKey, folder.filePath("no such program"));
  run(1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "The report was written to " + report.reportFilePath() +
                                        ", but the program " + folder.filePath("no such program") +
                                        " could not be started.");
  run(0);  // nothing registered for the browser
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, "The report was written to " + report.reportFilePath() +
                                        ", but no program is registered to open it.");
}

// The thousands comma and the trailing percent sign are passed over, and text without a number
// counts as 0.
TEST_F(DesktopReportTest, CellNumbersAreReadAsFieldNumbers) {
  EXPECT_EQ(services.number("1,250 %"), 1250);
  EXPECT_EQ(services.number("abc"), 0);
}

}  // namespace
