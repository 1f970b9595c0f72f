// Test support for reports: a main window with the template in its program folder, a fixed
// clock, PDF printing, helpers to read the files a report leaves and to read them as a browser
// shows them.
#pragma once

#include "app/report/frm_dhtml.h"
#include "app/report/report_clock.h"
#include "app/report/report_texts.h"
#include "app/window_test_support.h"
#include "platform/browser/browser_test_support.h"
#include "report/browser_decoding_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

#include <ostream>

// Readable failures: gtest shows QString as its text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Reports take their dates and times from this clock for its lifetime.
class FixedReportClock {
 public:
  explicit FixedReportClock(QDateTime time) : m_time(std::move(time)) {
    setReportClock([this] { return m_time; });
  }
  ~FixedReportClock() { setReportClock({}); }
  FixedReportClock(const FixedReportClock&) = delete;
  FixedReportClock& operator=(const FixedReportClock&) = delete;
  void set(const QDateTime& time) { m_time = time; }

 private:
  QDateTime m_time;
};

// The text a browser shows for a page's bytes: decoded as a browser decodes them, character
// references resolved, elements gone.
inline QString browserShownText(const QByteArray& bytes) {
  QTextDocument page;
  page.setHtml(browserText(bytes));
  return page.toPlainText();
}

// A name with letters of the western code page and beyond it.
inline const QString kForeignName =
    QString::fromUtf8("J\u00fcrgen Lef\u00e8vre \u0141ukasz \u4e2d");

// Report templates that declare their encoding in each of the ways a template may, with the
// patient's name; `declared` is null for the shipped template, read from the data folder.
struct EncodingTemplate {
  const char* what;
  QByteArray declared;
};
inline const EncodingTemplate kEncodingTemplates[] = {
    {"shipped template (utf-8 declared)", QByteArray()},
    {"nothing declared", "<html><body>\r\n<b>{spname}</b>\r\n</body></html>\r\n"},
    {"windows-1252 declared",
     "<html><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>"
     "</head><body>\r\n<b>{spname}</b>\r\n</body></html>\r\n"},
};

class ReportTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    sReportName.clear();
    sReportPath.clear();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_DATA_DIR "/ascan.html"), path("ascan.html")));
  }

  QString path(const QString& name) const { return QDir(folder()).filePath(name); }
  QByteArray readFile(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QStringList graphFiles() const {
    return QDir(folder()).entryList({QStringLiteral("Graph*.bmp")}, QDir::Files, QDir::Name);
  }
  QString reportPath() const { return path(QStringLiteral("ascanReport.html")); }
  // Puts an encoding template in the program folder.
  void useTemplate(const EncodingTemplate& t) {
    QFile::remove(path(QStringLiteral("ascan.html")));
    if (t.declared.isNull()) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(VT_DATA_DIR "/ascan.html"), path("ascan.html")));
    } else {
      writeFile(QStringLiteral("ascan.html"), t.declared);
    }
  }

  // Runs the queued events (the viewer's activation among them).
  static void processEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // Waits until the viewer's activation has taken the editor's document as the report path.
  static bool waitForActivation(const QString& reportFile) {
    return QTest::qWaitFor([&] { return sReportPath == reportFile; }, 10000);
  }
  // Makes the main window the active window, as the operator's click on it does.
  static bool activate(Form& form) {
    form.Show();
    return QTest::qWaitForWindowActive(form.widget());
  }

  // Readings in rows 1 to n (ACD, LT, VIT, AL), then the window's recalculation.
  static void enterReadings(frmPatn& w, int n) {
    for (int row = 1; row <= n; ++row) {
      w.fgBR.setTextMatrix(row, 1, QString::number(3.10 + 0.01 * row, 'f', 2));
      w.fgBR.setTextMatrix(row, 2, QString::number(4.20 + 0.02 * row, 'f', 2));
      w.fgBR.setTextMatrix(row, 3, QString::number(15.60 - 0.01 * row, 'f', 2));
      w.fgBR.setTextMatrix(row, 4, QString::number(22.90 + 0.02 * row, 'f', 2));
    }
    w.txtALX.setText(w.fgBR.TextMatrix(n, 4));
    w.txtFld[3].setText(QStringLiteral("43.5"));
    w.txtFld[4].setText(QStringLiteral("44.25"));
    w.txtFld[10].setText(QStringLiteral("118.4"));
    w.txtFld[15].setText(QStringLiteral("115.3"));
    w.bCommStarted = true;
    w.CalcAvgSD();
  }

  // A ten-reading examination of a named patient with the clinic's settings.
  std::unique_ptr<frmPatn> examination(const EditionProfile& profile = profiles::VantaroTessel2E) {
    auto w = openWindow(profile);
    w->txtFld[0].setText(QStringLiteral("Ann Smith"));
    w->txtFld[1].setText(QStringLiteral("P-1042"));
    w->txtHosp_Name.setText(QStringLiteral("City Eye Hospital"));
    w->txtDrName.setText(QStringLiteral("Dr. Rao"));
    enterReadings(*w, 10);
    return w;
  }

  const QDate kDay{2024, 3, 5};
  FixedReportClock clock{QDateTime(kDay, QTime(15, 7, 20))};
  PdfPrintDialogs dialogs{QDir(folder()).filePath(QStringLiteral("print.pdf"))};
};
