// What the table report and its helpers need from the program around them.
#pragma once

#include <QString>
#include <QStringList>

// The desktop as a report run uses it. The program's implementation shows real message boxes,
// starts real programs and closes its own windows; tests record what a run asked for.
class ReportServices {
 public:
  virtual ~ReportServices() = default;

  // A message box with the OK button and the information icon.
  virtual void message(const QString& text, const QString& title) = 0;
  // The number of a cell's text, read as the program reads a field's number.
  virtual double number(const QString& text) = 0;
  // Lets pending window events be handled.
  virtual void processEvents() = 0;
  // The wait cursor on or off.
  virtual void setWaitCursor(bool wait) = 0;
  // Asks the program's top-level window with exactly this title, if any, to close, lets pending
  // events be handled once, and returns 1 when such a window is still there, 0 otherwise.
  virtual short closeOpenWindow(const QString& windowTitle) = 0;
  // The registered browser and spreadsheet programs; empty when none is registered.
  virtual QString browserProgram() = 0;
  virtual QString spreadsheetProgram() = 0;
  // Starts a program with its arguments (no shell); false when it cannot be started.
  virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
  // Keystrokes, in the SendKeys notation, for the program just started. They may go only to a
  // window of that program, never to one of this program's own (they would be typed into the
  // operator's focused field); an implementation that cannot reach it sends nothing.
  virtual void sendKeys(const QString& keys) = 0;
};
