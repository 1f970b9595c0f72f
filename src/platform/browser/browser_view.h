// BrowserView: the web browser view that shows an HTML file and prints it.
#pragma once

#include "platform/forms/control.h"

#include <QString>

class QPrinter;
class QTextBrowser;
class QTextDocument;

// Commands and options of ExecWB, numbered as the browser control numbers them.
namespace BrowserCommand {
constexpr int kPrint = 6;
constexpr int kPrintPreview = 7;
}  // namespace BrowserCommand
namespace BrowserCommandOption {
constexpr int kDoDefault = 0;
constexpr int kPromptUser = 1;
constexpr int kDontPromptUser = 2;
}  // namespace BrowserCommandOption

// Shows an HTML file read from disk, with the pictures it names beside it, and prints it on A4
// through the print dialog (browserDialogs()).
class BrowserView : public Control {
 public:
  BrowserView();

  // Shows the file an address names (a path or a file: URL), read from disk now, pictures too.
  // An empty address shows an empty page; a file that cannot be read shows a page that names it
  // and the reason.
  void Navigate(const QString& address);
  // Reads the file shown again.
  void Refresh();
  // kPrint: the print dialog (kPromptUser or kDoDefault), or straight to the default printer
  // (kDontPromptUser), then the page is printed. kPrintPreview: the print preview. Any other
  // command raises RuntimeError 5.
  void ExecWB(int command, int option);

  // The address last navigated to.
  QString LocationURL() const { return m_address; }
  QTextDocument* document() const;
  QTextBrowser* browser() const;

 private:
  void print(QPrinter& printer) const;

  QString m_address;
};
