// SendKeys: keystrokes sent to the program's own focused control.
#pragma once

#include "platform/forms/key_codes.h"

#include <QString>

#include <vector>

// Queues keystrokes for the focused widget of the active window; they act after the current
// handler returns, as typed keys do (each goes to the widget that has the focus when it is
// typed). Understands plain characters, ~ (Enter), {TAB}, {ENTER}, {HOME}, {END}, {LEFT},
// {RIGHT}, {UP}, {DOWN}, {BACKSPACE}, {DELETE}, {ESC}, {F1}..., {X n} (n times), the prefixes
// + (Shift), ^ (Ctrl), % (Alt; such a key works an access key and types nothing) and groups in
// parentheses. A malformed text raises RuntimeError 5 and sends nothing.
void SendKeys(const QString& keys);

// The keystrokes a SendKeys text stands for; raises RuntimeError 5 when it is malformed.
std::vector<KeyStroke> parseSendKeys(const QString& keys);
