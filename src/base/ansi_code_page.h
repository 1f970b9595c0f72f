// Single-byte text in the program's ANSI code page, Windows-1252 (the settings file, passwords).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One byte per character. Characters that Windows-1252 cannot represent become "?".
QByteArray toAnsi(const QString& text);
// One byte per character, or nothing when a character has no byte in Windows-1252.
std::optional<QByteArray> toAnsiExactly(const QString& text);
// Each byte becomes its Windows-1252 character; the five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) map to the control characters of the same value, so every byte round-trips.
QString fromAnsi(const QByteArray& bytes);
