// Starting other programs and opening web addresses, without a shell.
#pragma once

#include <QString>
#include <QStringList>

// Starts a program with its arguments, detached from this one. False when it cannot be started.
bool startProgram(const QString& program, const QStringList& arguments = {});

// Opens a web address (http, https, mailto or file) with the desktop's opener, the address as its
// one argument. False for an address of another form or when the opener cannot be started.
bool openUrl(const QString& url, const QString& opener = QStringLiteral("xdg-open"));
