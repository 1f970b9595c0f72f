/*
 * Checks the two program lookups in the registry and the closing of a window by its title. The
 * registry tests first create a temporary registry and then fill both keys alike, so one set of
 * data shows where the lookups agree (index and buffer limits) and where they differ (how the text
 * is finished). Values are found by the order in which they were added, so the order of the
 * setBoth calls matters.
 */
#include "app/report/mod_html.h"

#include "platform/system/registry_store_test_support.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QWidget>

#include <optional>

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::HKEY_LOCAL_MACHINE;

// The same values under the browser and the spreadsheet key.
void setBoth(const QString& name, const QString& data) {
  registry().setValue(kMachine, modHTML::kBrowserKey, name, data);
  registry().setValue(kMachine, modHTML::kSpreadsheetKey, name, data);
}

TEST(ModHtml, ProgramsAreTheValueAtIndexOne) {
  struct Case {
    const char* what;
    std::optional<QString> second;  // the value after the default value; none: only the default
    QString browser;
    QString spreadsheet;
  };
  // 254 bytes and the NUL make 255, which just fits. The last case has only 128 characters, but in
  // UTF-8 each takes two bytes: 256 and the NUL make 257, too many.
  const Case cases[] = {
      {"only the default value", std::nullopt, "", ""},
      {"folder and a separator", "/opt/browser;", "/opt/browser/iexplore.exe", "/opt/browser;"},
      {"folder and a slash", "/opt/browser/", "/opt/browser/iexplore.exe", "/opt/browser/"},
      {"one character", "x", "/iexplore.exe", "x"},
      {"empty data", "", "", ""},
      {"blanks around", "  /opt/sheet  ", "  /opt/sheet /iexplore.exe", "/opt/sheet"},
      {"254 bytes fit the buffer with their NUL", QString(254, 'a'),
       QString(253, 'a') + "/iexplore.exe", QString(254, 'a')},
      {"255 bytes do not", QString(255, 'a'), "", ""},
      {"bytes, not characters, count", QString(128, QChar(0xE9)), "", ""},
  };
  for (const Case& c : cases) {
    // A new registry for each case, so that no value of the case before takes index 1.
    TemporaryRegistry temporary;
    // The default value takes index 0, which leaves index 1 to the case's own value or to nothing.
    setBoth("", "C:\\default");
    if (c.second) setBoth("Path", *c.second);
    EXPECT_EQ(modHTML::sGetIEPath(), c.browser) << c.what;
    EXPECT_EQ(modHTML::sGetXlPath(), c.spreadsheet) << c.what;
  }
}

TEST(ModHtml, ValueIsTakenByPlaceNotByName) {
  TemporaryRegistry temporary;
  setBoth("Path", "/first;");
  setBoth("Other", "/second;");
  setBoth("Third", "/third;");
  EXPECT_EQ(modHTML::sGetIEPath(), "/second/iexplore.exe");
  EXPECT_EQ(modHTML::sGetXlPath(), "/second;");
}

TEST(ModHtml, MissingKeyOrTooLongNameGivesEmptyText) {
  TemporaryRegistry temporary;
  EXPECT_EQ(modHTML::sGetIEPath(), "");
  EXPECT_EQ(modHTML::sGetXlPath(), "");
  setBoth("", "");
  // The data would fit, but the name of 255 characters and its NUL need 256 bytes, so the value is
  // refused.
  setBoth(QString(255, 'n'), "/opt/browser;");
  EXPECT_EQ(modHTML::sGetIEPath(), "");
  EXPECT_EQ(modHTML::sGetXlPath(), "");
}

// Refuses to close, so the request is handled and the window is still found afterwards.
class StubbornWindow : public QWidget {
 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(ModHtml, CloseOpenWindowTellsWhetherTheWindowStayed) {
  EXPECT_EQ(modHTML::CloseOpenWindow("Report - Viewer"), 0);

  QWidget closing;
  closing.setWindowTitle("Report - Viewer");
  closing.show();
  EXPECT_EQ(modHTML::CloseOpenWindow("Report - Viewer"), 0);
  EXPECT_FALSE(closing.isVisible());

  StubbornWindow stubborn;
  stubborn.setWindowTitle("Report - Viewer");
  stubborn.show();
  EXPECT_EQ(modHTML::CloseOpenWindow("Report"), 0);  // the whole title or nothing
  EXPECT_EQ(modHTML::CloseOpenWindow("Report - Viewer"), 1);
  EXPECT_EQ(modHTML::CloseOpenWindow("Report - Viewer"), 1);
  EXPECT_TRUE(stubborn.isVisible());
}

}  // namespace
