// The dialogs of the browser and editing views: Qt's print, preview and file dialogs.
#include "platform/browser/browser_dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// Shows Qt's modal print, preview and save dialogs behind the BrowserDialogs interface and decides
// which implementation callers get. A global pointer holds a replacement; while it is null, the
// lookup falls back to one Qt instance built on first use.
class QtBrowserDialogs : public BrowserDialogs {
 public:
  bool choosePrinter(QPrinter& printer, QWidget* parent) override {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }
  void preview(QPrinter& printer, QWidget* parent,
               const std::function<void(QPrinter*)>& paint) override {
    QPrintPreviewDialog dialog(&printer, parent);
    // The signal can arrive several times while exec runs; the reference capture holds because
    // `paint` outlives the dialog.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* p) { paint(p); });
    dialog.exec();
  }
  QString chooseSaveFile(QWidget* parent, const QString& proposed) override {
    return QFileDialog::getSaveFileName(parent, QString(), proposed,
                                        QStringLiteral("HTML files (*.htm *.html)"));
  }
};

BrowserDialogs* g_dialogs = nullptr;

}  // namespace

BrowserDialogs& browserDialogs() {
  static QtBrowserDialogs qtDialogs;
  return g_dialogs ? *g_dialogs : qtDialogs;
}

// The pointer is not owned: whoever installs a service must reset it before destroying the object.
void setBrowserDialogs(BrowserDialogs* dialogs) { g_dialogs = dialogs; }
