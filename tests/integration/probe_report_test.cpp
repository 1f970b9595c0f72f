// An examination from start to report: ten readings from the probe simulator, then Generate
// Report/Save writes the report and its picture and shows them in the report viewer.
#include "app/frm_patn.h"
#include "app/report/frm_dhtml.h"
#include "app/report/report_texts.h"
#include "platform/forms/message_service.h"
#include "report/report_keys.h"
#include "tests/support/probe_sim_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextDocument>

namespace {

constexpr int kWaitMs = Simulator::kWaitMs;

// Runs the whole path in one folder: the simulator's folder is also the window's program folder,
// so the template, the report and the picture all lie there.
TEST(ProbeReport, TenReadingsThenTheReportWithItsPictureInTheViewer) {
  Simulator sim({QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--rate"),
                 QStringLiteral("200")});
  ASSERT_TRUE(sim.linked()) << sim.errors();
  const QDir folder(sim.folder());
  // The template has to be in place before the report is generated.
  ASSERT_TRUE(QFile::copy(QStringLiteral(VT_DATA_DIR "/ascan.html"), folder.filePath("ascan.html")));

  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, sim.folder());
  form.txtFld[0].setText(QStringLiteral("Ann Smith"));
  form.cmdStartComm.click();
  // The caption also reads "&Start Scan" when no scan ever began, in which case this wait ends at
  // once; the count of ten readings below tells the two apart.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form.cmdStartComm.Caption() == QStringLiteral("&Start Scan"); }, kWaitMs));
  ASSERT_EQ(form.nReading, 10);

  form.cmdGenerateReport.click();
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();

  QFile reportFile(folder.filePath("ascanReport.html"));
  ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly));
  const QByteArray report = reportFile.readAll();
  // A key still standing in braces means its value was not filled in.
  for (const report::ReportKey& key : report::reportKeys())
    EXPECT_FALSE(report.contains("{" + QByteArray(key.name) + "}")) << key.name;
  // Equal counts mean that no line feed stands without its carriage return.
  EXPECT_EQ(report.count('\n'), report.count("\r\n"));
  EXPECT_TRUE(report.endsWith("\r\n"));
  for (int row = 1; row <= 10; ++row)
    EXPECT_TRUE(report.contains(form.fgBR.TextMatrix(row, 4).toUtf8())) << row;
  EXPECT_TRUE(report.contains(form.lbl[8].Caption().toUtf8()));

  // The picture is found by pattern because its full name is not known here; exactly one may
  // exist.
  const QStringList pictures = folder.entryList({QStringLiteral("Graph*.bmp")}, QDir::Files);
  ASSERT_EQ(pictures.size(), 1);
  // The report names the picture without a folder, so the two files must stay together.
  EXPECT_TRUE(report.contains("src='" + pictures[0].toUtf8() + "'"));
  const QImage picture(folder.filePath(pictures[0]), "BMP");
  EXPECT_EQ(picture.size(), QSize(335, 218));
  // The picture holds the last frame's trace, not only the white background.
  bool drawn = false;
  // Both loops stop at the first pixel that is not white.
  for (int y = 0; y < picture.height() && !drawn; ++y)
    for (int x = 0; x < picture.width() && !drawn; ++x)
      drawn = picture.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(drawn);

  frmDhtml* viewer = form.reportViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Caption(), QStringLiteral("Print ?"));
  EXPECT_TRUE(viewer->widget()->isVisible());
  // The wait keeps the event loop running until the path is set, so the viewer's text is read only
  // afterwards.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return sReportPath == folder.filePath("ascanReport.html"); }, kWaitMs));
  EXPECT_TRUE(viewer->wBrow.document()->toPlainText().contains(QStringLiteral("Ann Smith")));
}

}  // namespace
