// HtmlEditView: the HTML editing view that loads a document, may change it and saves it.
#include "platform/browser/html_edit_view.h"

#include "platform/browser/browser_dialogs.h"
#include "platform/browser/html_file.h"

#include <QFileInfo>
#include <QTextEdit>

namespace {
using EditWidget = LocalPictureView<QTextEdit>;
}  // namespace

// editor() and LoadDocument cast widget() back to this type, so the three must agree.
HtmlEditView::HtmlEditView() : Control(new EditWidget) {
  editor()->setFrameShape(QFrame::NoFrame);
  editor()->setAcceptRichText(true);
}

QTextEdit* HtmlEditView::editor() const { return static_cast<QTextEdit*>(widget()); }

QTextDocument* HtmlEditView::document() const { return editor()->document(); }

void HtmlEditView::LoadDocument(const QString& path) {
  // Read before anything changes: if this throws, the old text, path and bytes all remain.
  const QByteArray bytes = readHtmlFile(path);
  auto* view = static_cast<EditWidget*>(editor());
  view->filePath = path;
  view->clear();
  view->setHtml(htmlText(bytes));
  // Reset after setHtml so that IsDirty reports only changes made after the load.
  document()->setModified(false);
  m_bytes = bytes;
  m_path = path;
}

void HtmlEditView::SaveDocument(const QString& path, bool prompt) {
  QString target = path;
  if (prompt) {
    target = browserDialogs().chooseSaveFile(widget(), path);
    if (target.isEmpty()) return;
  }
  // toHtml writes the markup anew, losing the source's spacing and quoting, so it is used only
  // after an edit.
  const QByteArray bytes = IsDirty() ? document()->toHtml().toUtf8() : m_bytes;
  // A throw here skips the next two lines, so an edited document stays dirty and can be saved
  // again.
  writeHtmlFile(target, bytes);
  m_bytes = bytes;
  document()->setModified(false);
}

void HtmlEditView::setBrowseMode(bool browse) {
  m_browseMode = browse;
  editor()->setReadOnly(browse);
  // Must follow setReadOnly, which sets interaction flags itself and would overwrite these. Browse
  // mode keeps text selection and links usable.
  editor()->setTextInteractionFlags(browse ? Qt::TextBrowserInteraction
                                           : Qt::TextEditorInteraction);
}

bool HtmlEditView::IsDirty() const { return document()->isModified(); }
