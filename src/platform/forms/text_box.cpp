/*
 * Wraps a QLineEdit or a QPlainTextEdit, chosen once at construction, and brings typing, pasting
 * and changes from code to the same handlers. Edits by the operator arrive through the editor's
 * textChanged signal; changes from code mute that signal with m_settingText and then call
 * codeChange once. The text of a multi-line box is either in the editor or, while hidden, in
 * m_detachedText, and attach moves it back before anything needs the editor's cursor. While a
 * paste is being filtered, m_trial answers for the text and selection.
 */
#include "platform/forms/text_box.h"

#include "platform/forms/event_errors.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString toDocumentText(QString text) {
  // CR LF goes first; otherwise the CR step would turn one break into two.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// Line breaks of any kind as CR LF.
QString toCrLf(const QString& text) {
  if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
  // Reducing every break to LF first keeps an existing CR LF from becoming CR CR LF.
  QString lines = toDocumentText(text);
  lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return lines;
}

// The operator's pastes go through the box: keyboard, context menu, middle button, drops.
class BoxLineEdit : public QLineEdit {
 public:
  explicit BoxLineEdit(TextBox* box) : m_box(box) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // QLineEdit's own paste would insert straight into the editor, past MaxLength and onKeyPress.
    if (event->matches(QKeySequence::Paste)) {
      pasteFrom(QClipboard::Clipboard);
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu has to outlive this method and frees itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard Paste entry is known by its shortcut, the one name it carries in every language.
    const QString pasteKey =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
      if (!action->text().endsWith(pasteKey)) continue;
      // Without this the entry's built-in paste would run as well as the box's.
      action->disconnect(this);
      QObject::connect(action, &QAction::triggered, this,
                       [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
      // paste replaces the selection, so it is dropped first and the text goes in at the caret.
      deselect();
      pasteFrom(QClipboard::Selection);
      return;
    }
    QLineEdit::mouseReleaseEvent(event);
  }
  void dropEvent(QDropEvent* event) override {
    // Text moved within the box keeps its length; text from elsewhere is pasted.
    if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
      QLineEdit::dropEvent(event);
      return;
    }
    deselect();
    // paste inserts at the caret, which therefore has to be at the drop point first.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    m_box->paste(event->mimeData()->text());
    event->acceptProposedAction();
  }

 private:
  void pasteFrom(QClipboard::Mode mode) {
    if (!isReadOnly()) m_box->paste(QGuiApplication::clipboard()->text(mode));
  }
  TextBox* m_box;
};

// QPlainTextEdit passes both pasted and dropped content to insertFromMimeData, so one override is
// enough here. Content without text is ignored.
class BoxPlainTextEdit : public QPlainTextEdit {
 public:
  explicit BoxPlainTextEdit(TextBox* box) : m_box(box) { setTabChangesFocus(true); }

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasText()) m_box->paste(source->text());
  }

 private:
  TextBox* m_box;
};

// Runs before the Control base of the box is constructed, so the editors may only store the
// pointer here and must not call the box.
QWidget* makeEditor(TextBox* box, bool multiLine) {
  if (!multiLine) return new BoxLineEdit(box);
  return new BoxPlainTextEdit(box);
}

// Gives a flag a value for the scope and restores the one it had, also when a handler throws.
class FlagScope {
 public:
  explicit FlagScope(bool& flag, bool during = true) : m_flag(flag), m_before(flag) {
    m_flag = during;
  }
  // Restoring the earlier value rather than false lets scopes nest: a change from code inside a
  // typed change sets m_typedChange to false and then gives back true.
  ~FlagScope() { m_flag = m_before; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& m_flag;
  bool m_before;
};

}  // namespace

TextBox::TextBox(bool multiLine) : Control(makeEditor(this, multiLine)), m_multiLine(multiLine) {
  if (m_multiLine) {
    QObject::connect(plainEdit(), &QPlainTextEdit::textChanged, widget(),
                     [this] { typedChange(); });
  } else {
    QObject::connect(lineEdit(), &QLineEdit::textChanged, widget(), [this] { typedChange(); });
  }
}

// The cast is right only when m_multiLine is false, and the one in plainEdit only when it is true;
// callers test the flag first.
QLineEdit* TextBox::lineEdit() const { return static_cast<QLineEdit*>(widget()); }

QPlainTextEdit* TextBox::plainEdit() const { return static_cast<QPlainTextEdit*>(widget()); }

void TextBox::typedChange() {
  // Changes made under m_settingText are reported by codeChange or, in attach, are no change at
  // all.
  if (m_settingText || !onChange) return;
  FlagScope typed(m_typedChange, true);
  runEventHandler([this] { onChange(); });
}

// Calls the handler directly, so an exception from onChange reaches the code that set the text; a
// typed change goes through runEventHandler instead.
void TextBox::codeChange() {
  if (!onChange) return;
  FlagScope typed(m_typedChange, false);
  onChange();
}

QString TextBox::editorText() const {
  QString text = plainEdit()->toPlainText();
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text;
}

QString TextBox::Text() const {
  // The trial comes first so that a key handler reads the text as the paste has built it so far.
  if (m_trial) return m_trial->text;
  if (!m_multiLine) return lineEdit()->text();
  return m_detached ? m_detachedText : editorText();
}

void TextBox::attach() {
  if (!m_detached) return;
  m_detached = false;
  // The text only moves from one place to the other, so onChange must not fire.
  FlagScope scope(m_settingText);
  plainEdit()->setPlainText(toDocumentText(m_detachedText));
  m_detachedText.clear();
}

void TextBox::showEvent() { attach(); }

void TextBox::setText(const QString& text) {
  if (m_multiLine) {
    const QString lines = toCrLf(text);
    // Both sides have CR LF breaks here, so "a\nb" equals a held "a\r\nb" and fires nothing.
    if (lines == Text()) return;
    if (!widget()->isVisible()) {
      m_detached = true;
      m_detachedText = lines;
    } else {
      attach();
      FlagScope scope(m_settingText);
      plainEdit()->setPlainText(toDocumentText(lines));
    }
  } else {
    if (text == lineEdit()->text()) return;
    {
      // The inner block lowers the flag before codeChange; an edit that the handler causes in the
      // editor would otherwise go unreported.
      FlagScope scope(m_settingText);
      lineEdit()->setText(text);
      // QLineEdit::setText leaves the caret at the end; the box starts at 0.
      lineEdit()->setCursorPosition(0);
    }
  }
  codeChange();
}

void TextBox::appendText(const QString& text) {
  if (text.isEmpty()) return;
  if (!m_multiLine) {
    setText(Text() + text);
    return;
  }
  if (!widget()->isVisible()) {
    // The first append while hidden takes over what the editor holds; later ones only extend the
    // string.
    if (!m_detached) {
      m_detachedText = editorText();
      m_detached = true;
    }
    m_detachedText += toCrLf(text);
  } else {
    attach();
    FlagScope scope(m_settingText);
    // A cursor of its own, so the text goes to the end and does not replace what the operator has
    // selected.
    QTextCursor cursor(plainEdit()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toDocumentText(text));
  }
  codeChange();
}

void TextBox::keepLast(int maxChars) {
  maxChars = std::max(0, maxChars);
  const int length = textLength();
  if (length <= maxChars) return;
  if (!m_multiLine) {
    setText(Text().right(maxChars));
    return;
  }
  if (m_detached) {
    qsizetype cut = length - maxChars;
    // A cut between CR and LF moves past the LF. Keeping 6 of the 10 characters of
    // "abc\r\ndef\r\n" gives cut 4, which becomes 5 and leaves "def\r\n". cut is at least 1 here,
    // and the test against length covers maxChars 0.
    if (cut < length && m_detachedText.at(cut - 1) == u'\r' && m_detachedText.at(cut) == u'\n') {
      ++cut;
    }
    m_detachedText.remove(0, cut);
  } else {
    FlagScope scope(m_settingText);
    QTextCursor cursor(plainEdit()->document());
    // A new cursor stands at 0, so keeping its anchor selects everything in front of the cut.
    cursor.setPosition(toDocumentPosition(length - maxChars), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  codeChange();
}

int TextBox::textLength() const {
  if (m_trial) return int(m_trial->text.size());
  if (!m_multiLine) return int(lineEdit()->text().size());
  if (m_detached) return int(m_detachedText.size());
  const QTextDocument* doc = plainEdit()->document();
  // Counts without building the string. The document counts each break once plus a final
  // separator: "ab\r\ncd" gives 6 - 1, and its one break adds 1, so 6.
  return doc->characterCount() - 1 + (doc->blockCount() - 1);
}

int TextBox::toTextPosition(int documentPosition) const {
  const QTextDocument* doc = plainEdit()->document();
  // The block number is the number of breaks before the position, each worth one extra character:
  // in "ab\r\ncd" document position 3 is text position 4. An invalid block has number -1, hence
  // the max.
  return documentPosition + std::max(0, doc->findBlock(documentPosition).blockNumber());
}

int TextBox::toDocumentPosition(int textPosition) const {
  // The smallest document position at or after the text position (a break never splits).
  const QTextDocument* doc = plainEdit()->document();
  int low = 0;
  int high = doc->characterCount() - 1;
  // Binary search, possible because toTextPosition rises with the document position. For text
  // position 3 in "ab\r\ncd", inside the break, position 2 maps to 2 and 3 maps to 4, so the
  // result is 3, the start of the next line.
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (toTextPosition(mid) >= textPosition) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

int TextBox::MaxLength() const { return m_maxLength; }

void TextBox::setMaxLength(int maxLength) { m_maxLength = std::max(0, maxLength); }

int TextBox::SelStart() const {
  if (m_trial) return m_trial->selStart;
  if (!m_multiLine) {
    const QLineEdit* edit = lineEdit();
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  }
  if (m_detached) return 0;
  return toTextPosition(plainEdit()->textCursor().selectionStart());
}

void TextBox::setSelStart(int start) { select(start, 0); }

// Taken from SelText so that a selected line break counts as two.
int TextBox::SelLength() const { return int(SelText().size()); }

void TextBox::setSelLength(int length) { select(SelStart(), length); }

QString TextBox::SelText() const {
  if (m_trial) return QString();  // a paste being filtered has replaced the selection
  if (!m_multiLine) return lineEdit()->selectedText();
  if (m_detached) return QString();
  QString text = plainEdit()->textCursor().selectedText();
  // QTextCursor gives selected line breaks as U+2029, not as LF.
  text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
  return text;
}

void TextBox::select(int start, int length) {
  if (m_multiLine) attach();
  const int total = textLength();
  // start is limited first, because the room for length depends on it: start 5 and length 3 on
  // "ab" become 2 and 0.
  start = std::clamp(start, 0, total);
  length = std::clamp(length, 0, total - start);
  if (!m_multiLine) {
    if (length == 0) {
      lineEdit()->setCursorPosition(start);
    } else {
      lineEdit()->setSelection(start, length);
    }
    return;
  }
  QTextCursor cursor = plainEdit()->textCursor();
  cursor.setPosition(toDocumentPosition(start));
  cursor.setPosition(toDocumentPosition(start + length), QTextCursor::KeepAnchor);
  plainEdit()->setTextCursor(cursor);
}

void TextBox::setAlignment(int alignment) {
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (alignment == 1) horizontal = Qt::AlignRight;
  if (alignment == 2) horizontal = Qt::AlignHCenter;
  if (!m_multiLine) {
    lineEdit()->setAlignment(horizontal | Qt::AlignVCenter);
    return;
  }
  QTextOption option = plainEdit()->document()->defaultTextOption();
  option.setAlignment(horizontal);
  plainEdit()->document()->setDefaultTextOption(option);
}

bool TextBox::isEditCommand(const QKeyEvent& event) const {
  return event.matches(QKeySequence::Paste);
}

// Cuts or normalises the line breaks, trims to the free room, lets onKeyPress filter, and inserts
// last. Nothing reaches the editor before the final step, so stopping earlier leaves text and
// selection as they were. The insertion is not muted, so it is reported as a typed change.
void TextBox::paste(const QString& text) {
  QString pasted = text;
  if (!m_multiLine) {
    for (qsizetype i = 0; i < pasted.size(); ++i) {
      if (pasted.at(i) == QLatin1Char('\r') || pasted.at(i) == QLatin1Char('\n')) {
        pasted.truncate(i);
        break;
      }
    }
  } else {
    pasted = toCrLf(pasted);
  }
  pasted = fittingPaste(pasted);
  if (pasted.isEmpty()) return;
  if (onKeyPress) {
    std::optional<QString> filtered = filteredPaste(pasted);
    if (!filtered) return;
    pasted = *filtered;
  }
  if (!m_multiLine) {
    lineEdit()->insert(pasted);
    return;
  }
  attach();
  plainEdit()->textCursor().insertText(toDocumentText(pasted));
}

QString TextBox::fittingPaste(const QString& text) const {
  if (m_maxLength <= 0) return text;
  // The selection is replaced, so its length counts as free: limit 5, "ab" and no selection leave
  // room for 3. Text set from code may exceed the limit, hence the max.
  const int room = std::max(0, m_maxLength - (textLength() - SelLength()));
  if (text.size() <= room) return text;
  QString fitting = text.left(room);
  // A line break is two characters that go in together.
  if (fitting.endsWith(QLatin1Char('\r'))) fitting.chop(1);
  return fitting;
}

std::optional<QString> TextBox::filteredPaste(const QString& text) {
  // Both are read before m_trial exists; from then on SelLength gives 0.
  const int start = SelStart();
  const int replaced = SelLength();
  m_trial = PasteTrial{Text(), start};
  m_trial->text.remove(start, replaced);
  QString typed;
  bool refused = false;
  for (qsizetype i = 0; i < text.size() && !refused; ++i) {
    const bool lineBreak = text.at(i) == QLatin1Char('\r');
    int key = lineBreak ? 13 : text.at(i).unicode();
    bool handled = false;
    runEventHandler([&] {
      onKeyPress(key);
      handled = true;
    });
    // A handler that throws leaves handled false. A paste started inside the handler resets
    // m_trial when it finishes, and this one then stops as refused.
    if (!handled || key == 0 || !m_trial) {
      refused = true;
      break;
    }
    // A 13 becomes a full CR LF in a multi-line box. If the handler changes a pasted break to
    // another key, that single character goes in instead.
    const QString character =
        key == 13 && m_multiLine ? QStringLiteral("\r\n") : QString(QChar(char16_t(key)));
    if (lineBreak) ++i;  // the LF of CR LF
    m_trial->text.insert(m_trial->selStart, character);
    m_trial->selStart += int(character.size());
    typed += character;
  }
  // From here on Text and the selection come from the editor again.
  m_trial.reset();
  if (refused) return std::nullopt;
  return typed;
}

void TextBox::keyDownEvent(int& KeyCode, int Shift) {
  if (onKeyDown) onKeyDown(KeyCode, Shift);
}

void TextBox::keyPressEvent(int& KeyAscii) {
  if (onKeyPress) onKeyPress(KeyAscii);
  // The length limit applies to what the operator types, after the handler has seen the key.
  if (m_maxLength > 0 && (KeyAscii >= 32 || (KeyAscii == 13 && m_multiLine))) {
    const int added = KeyAscii == 13 ? 2 : 1;
    // The selection about to be replaced does not count: with limit 2 and both characters of "43"
    // selected, typing one gives 2 - 2 + 1 = 1 and passes.
    if (textLength() - SelLength() + added > m_maxLength) KeyAscii = 0;
  }
}
