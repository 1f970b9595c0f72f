/*
 * Translates between Qt's key events and the runtime's numbers, without keeping any state. Typed
 * characters go both ways, through keyAsciiOf and strokeForKeyAscii; key codes and the shift mask
 * go only from Qt to the runtime.
 */
#include "platform/forms/key_codes.h"

// The keys in the switch are settled before the modifiers are looked at, so Alt+Enter still gives
// 13.
int keyAsciiOf(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return -1;
    default:
      break;
  }
  // Alt combinations are access keys, not characters (AltGr gives Ctrl+Alt and does type).
  if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return -1;
  if (text.isEmpty()) return -1;
  // Only the first UTF-16 unit counts, and it is not mapped to a code page: "€" gives 8364.
  const int c = text.at(0).unicode();
  if (c == 127) return -1;
  return c;
}

KeyStroke strokeForKeyAscii(int keyAscii) {
  const QString text = QString(QChar(char16_t(keyAscii)));
  switch (keyAscii) {
    case 8:
      return {Qt::Key_Backspace, Qt::NoModifier, text};
    case 13:
      return {Qt::Key_Return, Qt::NoModifier, text};
    case 27:
      return {Qt::Key_Escape, Qt::NoModifier, text};
    default:
      break;
  }
  // Code 3 becomes Ctrl+C, as Key_A + 3 - 1 is Key_C. Codes 8 and 13 must be caught above, or they
  // would come out as Ctrl+H and Ctrl+M.
  if (keyAscii >= 1 && keyAscii <= 26) return {Qt::Key_A + keyAscii - 1, Qt::ControlModifier, text};
  if (keyAscii >= 32 && keyAscii < 127) {
    // Qt names letter keys by their capitals, so 97 gives Key_A with the text "a". The text alone
    // carries the case; no Shift is reported for a capital.
    return {int(QChar(char16_t(keyAscii)).toUpper().unicode()), Qt::NoModifier, text};
  }
  return {Qt::Key_unknown, Qt::NoModifier, text};
}

int vbKeyCode(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same numbers
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // A 5 on the keypad gives 96 + 5 = 101, on the main row 53.
    return (modifiers & Qt::KeypadModifier) ? 96 + (key - Qt::Key_0) : key;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Asterisk:
      return (modifiers & Qt::KeypadModifier) ? 106 : 0;
    case Qt::Key_Plus:
      // Off the keypad, plus shares 187 with the equals sign.
      return (modifiers & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus:
      return (modifiers & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period:
      return (modifiers & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash:
      return (modifiers & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_Semicolon:
      return 186;
    case Qt::Key_Equal:
      return 187;
    case Qt::Key_Comma:
      return 188;
    default:
      return 0;
  }
}

// The bits add up: Ctrl+Alt gives 2 + 4 = 6.
int vbShift(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0) |
         ((modifiers & Qt::AltModifier) ? 4 : 0);
}
