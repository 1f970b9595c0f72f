// TextBox: single-line or multi-line text field with the runtime's key and change events.
#pragma once

#include "platform/forms/control.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

// A text field. Setting the text from code fires onChange as typing does (once, and only when the
// text differs). onKeyPress sees each typed character first: setting KeyAscii to 0 refuses it,
// changing it types another character. MaxLength bounds what the operator types and pastes, not
// texts set from code.
//
// A paste (keyboard, context menu, middle button, a drop from elsewhere) inserts at most what
// MaxLength leaves room for, and only the first line in a single-line box. Its characters pass
// onKeyPress in turn, against the text as it grows, as if typed: when one is refused the paste
// inserts nothing; a changed one is inserted as changed. The paste fires onChange once.
//
// A multi-line box holds lines: Enter types a line break, Text() joins the lines with CR LF and
// setText takes CR LF, LF or CR as line breaks. Positions (SelStart) count a line break as two
// characters, as in Text(). While a multi-line box is not shown its text is kept as plain text
// and goes into the editor when it shows: a hidden log then costs no text layout.
class TextBox : public Control {
 public:
  explicit TextBox(bool multiLine = false);

  QString Text() const;
  void setText(const QString& text);
  // Appends to a multi-line box without rewriting what it holds (the receive log).
  void appendText(const QString& text);
  // Drops text from the front so that at most maxChars remain.
  void keepLast(int maxChars);

  int MaxLength() const;  // 0 = no limit
  void setMaxLength(int maxLength);
  QString Tag() const { return m_tag; }
  void setTag(const QString& tag) { m_tag = tag; }
  int SelStart() const;
  void setSelStart(int start);
  int SelLength() const;
  void setSelLength(int length);
  QString SelText() const;
  bool isMultiLine() const { return m_multiLine; }
  void setAlignment(int alignment);  // 0 left, 1 right, 2 centre

  std::function<void()> onChange;
  // While onChange runs: true for a change the operator made in the editor (typing, pasting,
  // cutting), false for a text set from code.
  bool isTypedChange() const { return m_typedChange; }
  std::function<void(int& KeyAscii)> onKeyPress;
  std::function<void(int& KeyCode, int Shift)> onKeyDown;

  // Inserts a text as the operator's paste does, in place of the selection.
  void paste(const QString& text);

 protected:
  void keyDownEvent(int& KeyCode, int Shift) override;
  void keyPressEvent(int& KeyAscii) override;
  bool isEditCommand(const QKeyEvent& event) const override;
  void showEvent() override;

 private:
  QLineEdit* lineEdit() const;
  QPlainTextEdit* plainEdit() const;
  void typedChange();
  void codeChange();
  int textLength() const;
  int toTextPosition(int documentPosition) const;
  int toDocumentPosition(int textPosition) const;
  void select(int start, int length);
  QString editorText() const;
  void attach();
  // The pasted text as onKeyPress passes it, or nothing when it refuses a character.
  std::optional<QString> filteredPaste(const QString& text);
  QString fittingPaste(const QString& text) const;

  // The text and selection as a paste being filtered would leave them so far.
  struct PasteTrial {
    QString text;
    int selStart = 0;
  };

  bool m_multiLine;
  QString m_tag;
  int m_maxLength = 0;
  bool m_settingText = false;
  bool m_typedChange = false;
  bool m_detached = false;  // the text lives in m_detachedText, not in the hidden editor
  QString m_detachedText;   // with CR LF line breaks
  std::optional<PasteTrial> m_trial;
};
