// The setting of a report test: a temporary report folder and registry, recorded services.
#pragma once

#include "platform/system/registry_store_test_support.h"
#include "report/html_report.h"
#include "report/html_report_test_support.h"
#include "report/mod_html.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

class HtmlReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    report.ReportPath(folder.path());
    registerProgram(modHTML::kBrowserKey, QStringLiteral("/opt/browser;"));
    registerProgram(modHTML::kSpreadsheetKey, QStringLiteral("/opt/sheet/sheet"));
  }

  // The key's second value names the program, after the default value.
  void registerProgram(const QString& key, const QString& value) {
    temporaryRegistry.store().setValue(RegistryRoot::HKEY_LOCAL_MACHINE, key, "", "unused");
    temporaryRegistry.store().setValue(RegistryRoot::HKEY_LOCAL_MACHINE, key, "Path", value);
  }

  QString written() const { return readReportFile(report.reportFilePath()); }
  QStringList messageTexts() const {
    QStringList texts;
    for (const auto& m : services.messages) texts << m.text;
    return texts;
  }

  QTemporaryDir folder;
  TemporaryRegistry temporaryRegistry;
  RecordingReportServices services;
  HTMLReport report{services};
};
