// Test doubles of the report's services and helpers to read report files and expected pages.
#pragma once

#include "report/report_services.h"
#include "report/report_table.h"

#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Records what a report run asks of the desktop. Windows are titles that close on request
// unless they are stubborn.
class RecordingReportServices : public ReportServices {
 public:
  struct Message {
    QString text;
    QString title;
  };
  struct Start {
    QString program;
    QStringList arguments;
  };

  void message(const QString& text, const QString& title) override;
  double number(const QString& text) override;
  void processEvents() override { ++eventRounds; }
  void setWaitCursor(bool wait) override { cursor.push_back(wait); }
  short closeOpenWindow(const QString& windowTitle) override;
  QString browserProgram() override { return browser; }
  QString spreadsheetProgram() override { return spreadsheet; }
  bool startProgram(const QString& program, const QStringList& arguments) override;
  void sendKeys(const QString& keys) override { this->keys.push_back(keys); }

  // Opens a window; a stubborn one ignores close requests.
  void openWindow(const QString& title, bool stubborn = false) { windows[title] = stubborn; }

  std::vector<Message> messages;
  std::vector<Start> started;
  std::vector<QString> keys;
  std::vector<bool> cursor;
  std::map<QString, bool> windows;       // title -> stubborn
  std::map<QString, int> closeRequests;  // title -> requests
  int eventRounds = 0;
  bool startSucceeds = true;
  QString browser = QStringLiteral("/opt/browser/iexplore.exe");
  QString spreadsheet = QStringLiteral("/opt/sheet/sheet");
};

// A record set that hands over a fixed table and counts the fetches.
class TableRecordSet : public RecordSet {
 public:
  explicit TableRecordSet(ReportTable table) : m_table(std::move(table)) {}
  ReportTable GetRows() override {
    ++fetches;
    return m_table;
  }
  int fetches = 0;

 private:
  ReportTable m_table;
};

// The whole file as text ("<missing>" when it cannot be read).
QString readReportFile(const QString& path);
// An expected page from src/report/testdata, written there with LF line ends; each LF becomes
// the CR LF of the report's lines.
QString expectedPage(const QString& name);
