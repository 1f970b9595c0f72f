// The libFuzzer entry point, a property check that aborts, the environment's locale, and the files
// of file-reading targets.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <QLocale>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

// The entry point every target defines; libFuzzer or fuzz_driver.cpp calls it once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A property of the target that does not hold: reported, then the run aborts.
#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)

namespace fuzz {

// Puts the locale the environment names (LC_ALL, LC_NUMERIC, LANG) in force, as the program has
// it: the C library's is set at start-up by the application object, which a target has not, and
// Qt's default follows the environment by itself. Once per process; the run ends when the
// environment names a locale the system does not have, since it would then run under C unseen.
inline void useEnvironmentLocale() {
  static const bool applied = [] {
    const char* name = std::setlocale(LC_ALL, "");
    if (!name) {
      std::fprintf(stderr, "the locale the environment names is not installed\n");
      std::exit(EXIT_FAILURE);
    }
    std::fprintf(stderr, "locale %s: decimal separator '%s' (C library), '%s' (Qt)\n", name,
                 std::localeconv()->decimal_point, qPrintable(QLocale().decimalPoint()));
    return true;
  }();
  (void)applied;
}

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A folder of the process's own, removed when it ends.
inline const QTemporaryDir& workFolder() {
  static const QTemporaryDir folder;
  if (!folder.isValid()) std::abort();
  return folder;
}

inline QString workPath(const char* name) {
  return workFolder().filePath(QString::fromLatin1(name));
}

inline void putFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    std::abort();
}

// The file's bytes; nothing when there is no such file.
inline std::optional<QByteArray> fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// A source file holding the input and a destination holding bytes of its own, for the targets
// whose reader writes a destination.
struct ReadFiles {
  explicit ReadFiles(const QByteArray& input)
      : source(workPath("source.bin")), destination(workPath("destination.bin")) {
    putFile(source, input);
    putFile(destination, earlier);
  }
  // A reader that refuses its source must leave the destination as it was.
  bool destinationUntouched() const { return fileBytes(destination) == earlier; }
  std::optional<QByteArray> destinationBytes() const { return fileBytes(destination); }

  const QString source;
  const QString destination;
  const QByteArray earlier = QByteArray("the destination before the read");
};

}  // namespace fuzz
