// Single-byte text of the settings file in the Windows-1252 code page.
#pragma once

#include <QByteArray>
#include <QString>

// One byte per character. Characters that Windows-1252 cannot represent become "?".
QByteArray toAnsi(const QString& text);
// Each byte becomes its Windows-1252 character; the five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) map to the control characters of the same value, so every byte round-trips.
QString fromAnsi(const QByteArray& bytes);
