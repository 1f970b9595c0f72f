// Key codes and typed characters as the runtime numbers them, from Qt's key events.
#pragma once

#include <QString>
#include <Qt>

// A keystroke as Qt describes it.
struct KeyStroke {
  int key = 0;  // Qt::Key
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString text;
  bool operator==(const KeyStroke&) const = default;
};

// The character code (KeyAscii) a keystroke types, or -1 when it types none (arrows, Tab,
// Delete, Alt combinations). Backspace is 8, Enter 13, Escape 27, Ctrl+letter 1 to 26.
int keyAsciiOf(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The keystroke that types a character code (the replacement of a changed KeyAscii).
KeyStroke strokeForKeyAscii(int keyAscii);

// The runtime's key code (KeyCode of KeyDown) of a Qt key: letters 65 to 90, digits 48 to 57,
// Enter 13, arrows 37 to 40, F1 112 and so on; 0 for keys it has no code for.
int vbKeyCode(int key, Qt::KeyboardModifiers modifiers);
// The runtime's Shift argument: 1 Shift, 2 Ctrl, 4 Alt.
int vbShift(Qt::KeyboardModifiers modifiers);
