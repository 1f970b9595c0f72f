#include "platform/forms/font_attributes.h"

#include "platform/forms/twips.h"

#include <QFontDatabase>
#include <QHash>
#include <QSet>

#include <cmath>

namespace {

// Installed faces with the metrics of the runtime's faces come first.
const QHash<QString, QStringList>& fallbacks() {
  static const QHash<QString, QStringList> table = {
      {"tahoma", {"Liberation Sans", "DejaVu Sans"}},
      {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
      {"microsoft sans serif", {"Liberation Sans", "DejaVu Sans"}},
      {"verdana", {"DejaVu Sans", "Liberation Sans"}},
      {"arial", {"Liberation Sans", "DejaVu Sans"}},
      {"courier new", {"Liberation Mono", "DejaVu Sans Mono"}},
      {"courier", {"Liberation Mono", "DejaVu Sans Mono"}},
      {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
  };
  return table;
}

// A name is settled once and then served from the cache, so a face installed later in the run goes
// unnoticed for it. With no candidate installed either, the name stays as given and Qt does its
// own matching.
QString installedFamily(const QString& name) {
  static QHash<QString, QString> cache;
  const QString key = name.trimmed().toLower();
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  const QStringList families = QFontDatabase::families();
  const QSet<QString> installed(families.begin(), families.end());
  QString chosen = name;
  if (!installed.contains(name)) {
    // Faces outside the table fall back to the sans serif pair.
    for (const QString& candidate : fallbacks().value(key, {"Liberation Sans", "DejaVu Sans"})) {
      if (installed.contains(candidate)) {
        chosen = candidate;
        break;
      }
    }
  }
  cache.insert(key, chosen);
  return chosen;
}

}  // namespace

QFont FontAttributes::toQFont() const {
  QFont font(installedFamily(name));
  // Sizes are points at 96 dots per inch, the resolution the twips geometry assumes.
  font.setPixelSize(std::max(1, int(std::lround(size * kPixelsPerInch / kPointsPerInch))));
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}
