#include "app/report/mod_html.h"

#include "platform/system/registry_store.h"
#include "platform/system/window_lookup.h"
#include "report/report_values.h"

#include <QCoreApplication>

namespace modHTML {

namespace {

// The sizes of the buffers the value is enumerated into, terminating NUL included.
constexpr qsizetype kValueNameBuffer = 255;
constexpr qsizetype kValueDataBuffer = 255;

// The data of the key's value at enumeration index 1 as text, or empty text.
QString valueAtIndex1(const QString& key) {
  const std::optional<RegistryKey> opened =
      registry().openKey(RegistryRoot::HKEY_LOCAL_MACHINE, key);
  if (!opened) return {};
  const std::optional<RegistryValue> value = opened->valueAt(1);
  if (!value) return {};
  const QByteArray data = value->data.toLocal8Bit();
  const qsizetype dataLength = data.size() + 1;  // as stored, with its terminating NUL
  if (value->name.size() + 1 > kValueNameBuffer || dataLength > kValueDataBuffer) return {};
  if (dataLength < 2) return {};
  return QString::fromLocal8Bit(data);
}

}  // namespace

QString sGetIEPath() {
  const QString folder = valueAtIndex1(kBrowserKey);
  if (folder.isEmpty()) return {};
  return folder.chopped(1) + QStringLiteral("/iexplore.exe");
}

QString sGetXlPath() { return report::trimBlanks(valueAtIndex1(kSpreadsheetKey)); }

short CloseOpenWindow(const QString& windowTitle) {
  postCloseRequest(findWindow(windowTitle));
  QCoreApplication::processEvents();
  return isWindow(findWindow(windowTitle)) ? 1 : 0;
}

}  // namespace modHTML
