// HtmlEditView: the HTML editing view that loads a document, may change it and saves it.
#pragma once

#include "platform/forms/control.h"

#include <QByteArray>
#include <QString>

class QTextDocument;
class QTextEdit;

// An HTML document loaded from a file, shown for editing (or, in browse mode, only shown), and
// saved. A document the operator has not changed is saved as the very bytes it was loaded from;
// a changed one is saved as the edit left it (its pictures keep the names they were loaded with).
class HtmlEditView : public Control {
 public:
  HtmlEditView();

  // Loads a file; the current document path becomes its path. Raises RuntimeError 75 naming the
  // file and the reason when it cannot be read, and keeps the document it had.
  void LoadDocument(const QString& path);
  // Saves the document to a file. With prompt, the save dialog opens at `path` and the document is
  // saved where the operator chooses (nothing when cancelled). Raises RuntimeError 75 naming the
  // file and the reason when it cannot be written; the file is then left as it was.
  void SaveDocument(const QString& path, bool prompt = false);

  // True: the document is shown, not edited.
  bool BrowseMode() const { return m_browseMode; }
  void setBrowseMode(bool browse);
  // The file last loaded.
  QString CurrentDocumentPath() const { return m_path; }
  // Changed by the operator since it was loaded or last saved.
  bool IsDirty() const;

  QTextDocument* document() const;
  QTextEdit* editor() const;

 private:
  QString m_path;
  QByteArray m_bytes;  // what an unchanged document saves
  bool m_browseMode = false;
};
