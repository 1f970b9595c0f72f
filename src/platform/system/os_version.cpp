// The operating-system version query: Linux answers as the NT platform.
#include "platform/system/os_version.h"

#include <QByteArray>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>

bool GetVersionEx(OsVersionInfo& info) {
  if (info.dwOSVersionInfoSize != sizeof(OsVersionInfo)) return false;
  // "6.1.0-18-amd64": the leading digits of the first three parts.
  const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
  const auto number = [&](int i) -> std::uint32_t {
    if (i >= parts.size()) return 0;
    QString digits;
    for (const QChar c : parts[i]) {
      if (!c.isDigit()) break;
      digits += c;
    }
    return digits.toUInt();
  };
  info.dwMajorVersion = number(0);
  info.dwMinorVersion = number(1);
  info.dwBuildNumber = number(2);
  info.dwPlatformId = VER_PLATFORM_WIN32_NT;
  info.szCSDVersion.fill('\0');
  const QByteArray name = QSysInfo::kernelType().toLatin1();
  std::copy_n(name.constData(), std::min<qsizetype>(name.size(), 127), info.szCSDVersion.begin());
  return true;
}
