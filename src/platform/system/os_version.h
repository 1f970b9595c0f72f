// The operating-system version query, as the program's callers know it.
#pragma once

#include <array>
#include <cstdint>

// Platform identifiers of the version record.
inline constexpr std::uint32_t VER_PLATFORM_WIN32s = 0;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

// The version record: 148 bytes, its size field set by the caller.
struct OsVersionInfo {
  std::uint32_t dwOSVersionInfoSize = 0;
  std::uint32_t dwMajorVersion = 0;
  std::uint32_t dwMinorVersion = 0;
  std::uint32_t dwBuildNumber = 0;
  std::uint32_t dwPlatformId = 0;
  std::array<char, 128> szCSDVersion{};
};
static_assert(sizeof(OsVersionInfo) == 148);

// Fills the record when its size field is 148: the NT platform, with the running kernel's major,
// minor and patch numbers as version and build, and the kernel's name in szCSDVersion. False,
// and the record untouched, for any other size.
bool GetVersionEx(OsVersionInfo& info);
