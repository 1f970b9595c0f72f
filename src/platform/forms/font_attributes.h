// A font as the runtime names it: face, size in points, bold, underline.
#pragma once

#include <QFont>
#include <QString>

struct FontAttributes {
  QString name = QStringLiteral("Tahoma");
  double size = 8.25;
  bool bold = false;
  bool underline = false;

  // The face is looked up with metric-compatible fallbacks when it is not installed.
  QFont toQFont() const;
  bool operator==(const FontAttributes&) const = default;
};
