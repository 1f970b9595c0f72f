// The version query answers as the NT platform and only for a record of the expected size.
#include "platform/system/os_version.h"

#include <gtest/gtest.h>

#include <QString>
#include <QSysInfo>

namespace {

TEST(OsVersion, ReportsTheNtPlatformWithTheKernelVersion) {
  OsVersionInfo info;
  info.dwOSVersionInfoSize = 148;
  ASSERT_TRUE(GetVersionEx(info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(QString::number(info.dwMajorVersion) + '.' + QString::number(info.dwMinorVersion),
            QSysInfo::kernelVersion().section('.', 0, 1).section('-', 0, 0));
  EXPECT_EQ(info.szCSDVersion.back(), '\0');
}

TEST(OsVersion, RecordOfAnotherSizeIsRefusedAndLeftAlone) {
  for (std::uint32_t size : {0u, 147u, 156u}) {
    OsVersionInfo info;
    info.dwOSVersionInfoSize = size;
    EXPECT_FALSE(GetVersionEx(info)) << size;
    EXPECT_EQ(info.dwPlatformId, 0u);
    EXPECT_EQ(info.dwMajorVersion, 0u);
  }
}

}  // namespace
