// Where the program finds the data files that lie beside it.
#include "app/data_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programDataFile(const QString& programFolder, const QString& name) {
  for (const QString& folder : {programFolder, QCoreApplication::applicationDirPath()}) {
    QString path = QDir(folder).filePath(name);
    if (QFileInfo::exists(path)) return path;
  }
  return {};
}
