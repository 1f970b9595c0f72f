// BrowserView: the web browser view that shows an HTML file and prints it.
#include "platform/browser/browser_view.h"

#include "platform/browser/browser_dialogs.h"
#include "platform/browser/document_paper.h"
#include "platform/browser/html_file.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTextBrowser>

namespace {
using BrowserWidget = LocalPictureView<QTextBrowser>;
}  // namespace

BrowserView::BrowserView() : Control(new BrowserWidget) {
  // Keeps the widget from loading a clicked link itself, which would leave m_address naming
  // another page than the one shown.
  browser()->setOpenLinks(false);
  browser()->setFrameShape(QFrame::NoFrame);
}

// The cast holds because the constructor hands Control a BrowserWidget, which derives from
// QTextBrowser.
QTextBrowser* BrowserView::browser() const { return static_cast<QTextBrowser*>(widget()); }

QTextDocument* BrowserView::document() const { return browser()->document(); }

void BrowserView::Navigate(const QString& address) {
  // Stored before the file is read, so Refresh tries the same address again even after a failed
  // read.
  m_address = address;
  auto* view = static_cast<BrowserWidget*>(browser());
  const QString path = htmlFilePath(address);
  view->filePath = path;
  // A new document each time: pictures are read again, not taken from the last page's cache.
  view->clear();
  if (path.isEmpty()) return;
  try {
    view->setHtml(htmlText(readHtmlFile(path)));
  } catch (const RuntimeError& e) {
    // Set as plain text, so a character such as < in the description is shown and not read as
    // markup.
    view->setPlainText(QStringLiteral("The page cannot be displayed.\n\n") + e.description());
  }
  document()->setMetaInformation(
      QTextDocument::DocumentUrl,
      QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString());
}

void BrowserView::Refresh() { Navigate(m_address); }

void BrowserView::ExecWB(int command, int option) {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the dialog or the preview opens, so both start from A4.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(document()->metaInformation(QTextDocument::DocumentTitle));
  if (command == BrowserCommand::kPrint) {
    // Any option but kDontPromptUser asks first; a cancelled dialog ends the call with nothing
    // printed and no error.
    if (option == BrowserCommandOption::kDontPromptUser ||
        browserDialogs().choosePrinter(printer, widget()))
      print(printer);
  } else if (command == BrowserCommand::kPrintPreview) {
    browserDialogs().preview(printer, widget(), [this](QPrinter* p) { print(*p); });
  } else {
    throw RuntimeError(RuntimeErrors::kInvalidProcedureCall,
                       QStringLiteral("Invalid procedure call or argument"));
  }
}

void BrowserView::print(QPrinter& printer) const { printDocument(*document(), printer); }
