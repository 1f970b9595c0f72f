// The setting of a report test: a temporary report folder and recorded services.
#pragma once

#include "report/html_report.h"
#include "report/html_report_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

class HtmlReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    report.ReportPath(folder.path());
  }

  QString written() const { return readReportFile(report.reportFilePath()); }
  QStringList messageTexts() const {
    QStringList texts;
    for (const auto& m : services.messages) texts << m.text;
    return texts;
  }

  QTemporaryDir folder;
  RecordingReportServices services;
  HTMLReport report{services};
};
