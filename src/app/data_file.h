// Where the program finds the data files that lie beside it (pictures, the report template).
#pragma once

#include <QString>

// The file of that name in the program folder, else beside the executable; empty when neither
// holds it.
QString programDataFile(const QString& programFolder, const QString& name);
