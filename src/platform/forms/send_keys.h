// SendKeys: keystrokes sent to the program's own focused control.
#pragma once

#include <QString>

// Queues keystrokes for the focused widget of the active window; they act after the current
// handler returns, as typed keys do. Understands plain characters, {TAB}, {ENTER}, {HOME}, {END},
// {LEFT}, {RIGHT}, {BACKSPACE}, {DELETE}, and the prefixes + (Shift), ^ (Ctrl), % (Alt).
void SendKeys(const QString& keys);
