// modHTML: where the report's browser and spreadsheet programs lie, and closing an old report
// window.
#pragma once

#include <QString>

namespace modHTML {

// Registry keys under HKEY_LOCAL_MACHINE whose value at enumeration index 1 names the programs.
inline const QString kBrowserKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE");
inline const QString kSpreadsheetKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Excel.EXE");

// The browser program: the browser key's value at index 1 (a folder and one separator
// character) without its last character, followed by "/iexplore.exe"; empty text when the key or
// the value is missing, the value is empty, or it does not fit the 255-byte buffer.
QString sGetIEPath();

// The spreadsheet program: the spreadsheet key's value at index 1 without blanks at its ends;
// empty text in the same cases.
QString sGetXlPath();

// Asks the program's top-level window with this title to close, lets pending events be handled
// once, and returns 1 when a window with that title is still there, 0 otherwise.
short CloseOpenWindow(const QString& windowTitle);

}  // namespace modHTML
