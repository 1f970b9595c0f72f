// The dialogs of the browser and editing views, through a service that tests replace.
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Asks the operator for a printer, shows a print preview, asks for a file name to save under.
class BrowserDialogs {
 public:
  virtual ~BrowserDialogs() = default;
  // The print dialog for the printer (the system's printers and a PDF file); true to print.
  virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
  // The print preview; `paint` prints the document on the printer it is given.
  virtual void preview(QPrinter& printer, QWidget* parent,
                       const std::function<void(QPrinter*)>& paint) = 0;
  // The save dialog, starting at `proposed`; the chosen path, empty when cancelled.
  virtual QString chooseSaveFile(QWidget* parent, const QString& proposed) = 0;
};

// The installed service: Qt's print, preview and file dialogs unless a test installed another.
BrowserDialogs& browserDialogs();
// Installs a service; nullptr restores Qt's dialogs.
void setBrowserDialogs(BrowserDialogs* dialogs);
