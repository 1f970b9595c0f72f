/*
 * Turns a key string into keystrokes and types them later from the event loop. The parser walks
 * the string with one shared position, recursing for each parenthesised group, and throws on bad
 * syntax before anything is queued. SendKeys appends the strokes to a global queue and posts a
 * single delivery, which drains the queue in order and looks up the focused widget anew for each
 * stroke. The queue has no lock, so calls belong on the application object's thread.
 */
#include "platform/forms/send_keys.h"

#include "base/runtime_error.h"
#include "platform/forms/event_router.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

#include <deque>

namespace {

[[noreturn]] void invalidKeys() {
  throw RuntimeError(RuntimeErrors::kInvalidProcedureCall, "Invalid procedure call or argument");
}

struct NamedKey {
  int key;
  QString text;
};

// Names are stored in upper case because the lookup converts its key with toUpper. Keys that type
// no character have an empty text.
const QHash<QString, NamedKey>& namedKeys() {
  static const QHash<QString, NamedKey> table = [] {
    QHash<QString, NamedKey> t{
        {"TAB", {Qt::Key_Tab, "\t"}},
        {"ENTER", {Qt::Key_Return, "\r"}},
        {"BACKSPACE", {Qt::Key_Backspace, "\b"}},
        {"BS", {Qt::Key_Backspace, "\b"}},
        {"BKSP", {Qt::Key_Backspace, "\b"}},
        {"DELETE", {Qt::Key_Delete, "\x7f"}},
        {"DEL", {Qt::Key_Delete, "\x7f"}},
        {"ESC", {Qt::Key_Escape, "\x1b"}},
        {"HOME", {Qt::Key_Home, {}}},
        {"END", {Qt::Key_End, {}}},
        {"LEFT", {Qt::Key_Left, {}}},
        {"RIGHT", {Qt::Key_Right, {}}},
        {"UP", {Qt::Key_Up, {}}},
        {"DOWN", {Qt::Key_Down, {}}},
        {"PGUP", {Qt::Key_PageUp, {}}},
        {"PGDN", {Qt::Key_PageDown, {}}},
        {"INSERT", {Qt::Key_Insert, {}}},
        {"INS", {Qt::Key_Insert, {}}},
        {"BREAK", {Qt::Key_Pause, {}}},
        {"CAPSLOCK", {Qt::Key_CapsLock, {}}},
        {"NUMLOCK", {Qt::Key_NumLock, {}}},
        {"SCROLLLOCK", {Qt::Key_ScrollLock, {}}},
        {"HELP", {Qt::Key_Help, {}}},
        {"PRTSC", {Qt::Key_Print, {}}},
        {"ADD", {Qt::Key_Plus, "+"}},
        {"SUBTRACT", {Qt::Key_Minus, "-"}},
        {"MULTIPLY", {Qt::Key_Asterisk, "*"}},
        {"DIVIDE", {Qt::Key_Slash, "/"}},
    };
    // Relies on Qt numbering the function keys consecutively: i = 16 gives Qt::Key_F1 + 15, which
    // is F16.
    for (int i = 1; i <= 16; ++i) t.insert(QStringLiteral("F%1").arg(i), {Qt::Key_F1 + i - 1, {}});
    return t;
  }();
  return table;
}

KeyStroke characterStroke(QChar c, Qt::KeyboardModifiers modifiers) {
  QChar shown = c;
  if (modifiers & Qt::ShiftModifier) shown = c.toUpper();
  // Qt's codes for ASCII letters are those of the capitals, so 'a' and 'A' both give 0x41. Other
  // characters have no code here and travel in the text alone.
  const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
  QString text(shown);
  if ((modifiers & Qt::ControlModifier) && c.isLetter() && c.unicode() < 128) {
    // Ctrl with a letter types a control character: 'c' becomes 'C' (67), and 67 - 65 + 1 = 3.
    text = QString(QChar(char16_t(c.toUpper().unicode() - 'A' + 1)));
  }
  return {key, modifiers, text};
}

// Reads one "{...}" at position i (just after the brace) and adds its strokes.
void parseBraced(const QString& keys, qsizetype& i, Qt::KeyboardModifiers modifiers,
                 std::vector<KeyStroke>& out) {
  // A closing brace right after the opening one is the brace character itself: "{}}".
  qsizetype close = keys.indexOf(QLatin1Char('}'), i + 1);
  if (close < 0) invalidKeys();
  QString body = keys.mid(i, close - i);
  i = close + 1;
  int repeat = 1;
  const qsizetype blank = body.lastIndexOf(QLatin1Char(' '));
  // A blank at position 0 is the key itself, as in "{ }". In "{LEFT 3}" the blank at 4 splits the
  // name LEFT from the count 3.
  if (blank > 0) {
    bool ok = false;
    repeat = body.mid(blank + 1).toInt(&ok);
    // A count of 0 is accepted and adds no strokes.
    if (!ok || repeat < 0) invalidKeys();
    body = body.left(blank);
  }
  KeyStroke stroke;
  // A single character is taken literally, which is how "{+}" types a plus sign instead of holding
  // Shift.
  if (body.size() == 1) {
    stroke = characterStroke(body.at(0), modifiers);
  } else {
    const auto it = namedKeys().constFind(body.toUpper());
    if (it == namedKeys().constEnd()) invalidKeys();
    stroke = {it->key, modifiers, it->text};
  }
  for (int n = 0; n < repeat; ++n) out.push_back(stroke);
}

void parseSequence(const QString& keys, qsizetype& i, bool inGroup, Qt::KeyboardModifiers outer,
                   std::vector<KeyStroke>& out) {
  // Holds modifiers for the next key or group only, while outer applies to the whole group: in
  // "+(ab)c", a and b get Shift and c does not.
  Qt::KeyboardModifiers pending = Qt::NoModifier;
  while (i < keys.size()) {
    const QChar c = keys.at(i);
    const Qt::KeyboardModifiers modifiers = outer | pending;
    switch (c.unicode()) {
      case '+':
        pending |= Qt::ShiftModifier;
        ++i;
        // continue skips the reset of pending below the switch, so modifiers add up: "^+a" holds
        // both Ctrl and Shift.
        continue;
      case '^':
        pending |= Qt::ControlModifier;
        ++i;
        continue;
      case '%':
        pending |= Qt::AltModifier;
        ++i;
        continue;
      case '{':
        ++i;
        parseBraced(keys, i, modifiers, out);
        break;
      case '~':
        out.push_back({Qt::Key_Return, modifiers, "\r"});
        ++i;
        break;
      case '(':
        ++i;
        parseSequence(keys, i, true, modifiers, out);
        break;
      case ')':
        // Rejects a closing parenthesis without a group, and a modifier with no key after it, as
        // in "(a+)".
        if (!inGroup || pending != Qt::NoModifier) invalidKeys();
        ++i;
        return;
      case '}':
        invalidKeys();
      default:
        out.push_back(characterStroke(c, modifiers));
        ++i;
        break;
    }
    pending = Qt::NoModifier;
  }
  // The string ended inside a group or right after a modifier.
  if (inGroup || pending != Qt::NoModifier) invalidKeys();
}

// Keystrokes waiting for the event loop.
std::deque<KeyStroke>& queue() {
  static std::deque<KeyStroke> q;
  return q;
}

bool g_deliveryPosted = false;

void deliver() {
  // Cleared before the loop so that a SendKeys call made during typing can post a new delivery.
  g_deliveryPosted = false;
  while (!queue().empty()) {
    const KeyStroke stroke = queue().front();
    // Removed before it is typed, so a delivery nested inside the typing would go on with the next
    // stroke and not repeat this one.
    queue().pop_front();
    // Asked for each stroke because an earlier one, such as Tab, can move the focus.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    EventRouter::type(target, stroke);
  }
}

}  // namespace

std::vector<KeyStroke> parseSendKeys(const QString& keys) {
  std::vector<KeyStroke> strokes;
  qsizetype i = 0;
  parseSequence(keys, i, false, Qt::NoModifier, strokes);
  // A key with Alt held works an access key or nothing; it types no character, which a text
  // field would otherwise insert.
  for (KeyStroke& stroke : strokes) {
    if (stroke.modifiers & Qt::AltModifier) stroke.text.clear();
  }
  return strokes;
}

void SendKeys(const QString& keys) {
  const std::vector<KeyStroke> strokes = parseSendKeys(keys);
  queue().insert(queue().end(), strokes.begin(), strokes.end());
  // One posted delivery drains everything, so later calls only append. An empty string posts
  // nothing.
  if (!g_deliveryPosted && !queue().empty()) {
    g_deliveryPosted = true;
    // The queued connection defers delivery even on the same thread, so SendKeys returns before
    // any key is typed.
    QMetaObject::invokeMethod(qApp, &deliver, Qt::QueuedConnection);
  }
}
