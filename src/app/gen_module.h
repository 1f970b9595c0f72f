// GenModule: the program's entry and the numeric helpers that the whole program shares.
#pragma once

#include <QString>

#include <vector>

class Control;
class TextBox;
struct EditionProfile;

// Number of a field's text: commas, blanks and "%" are dropped, then the leading number is read
// (0 when there is none). An overflowing number gives the standard report and 0.
double mGet_Double(const QString& text);

// Key filter of numeric fields: the key to pass on, 0 to refuse it.
int mValidateNo(TextBox& box, int KeyAscii, bool mode = false, int decimals = 0);
// The same rule on the values the filter reads from the box.
int mValidateNoKey(const QString& text, const QString& tag, int maxLength, int selLength,
                   int KeyAscii, bool mode, int decimals);

// Empties the controls of a window, in the given order, of the flagged kinds.
void mClear_All(const std::vector<Control*>& controls, bool texts, bool lists, bool unused,
                bool checks, bool labels);

// The error-log hook; it logs nothing and returns 0.
short mLogError(QString& number, QString& title, QString& procedure, long& line,
                QString& description);

// The program's entry: refuses a second running instance of the deliverable, otherwise shows the
// main window and runs until it closes. Returns the process exit code.
int Main(const EditionProfile& profile, int argc, char** argv);
