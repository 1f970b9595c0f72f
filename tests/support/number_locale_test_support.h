// The C locale or one that writes a decimal comma, set in the process for the life of one object.
#pragma once

#include <QLocale>

#include <clocale>
#include <cstring>
#include <string>

// Sets the C library's locale and Qt's default locale; both are put back when the object goes.
// The decimal-comma kind takes the first installed C library locale that writes a comma, and
// German for Qt; on a system without such a C library locale only Qt's default changes
// (cLibraryComma() is then false).
class ScopedNumberLocale {
 public:
  enum class Kind { C, DecimalComma };

  explicit ScopedNumberLocale(Kind kind)
      : m_savedC(std::setlocale(LC_ALL, nullptr)), m_savedQt(QLocale()) {
    if (kind == Kind::C) {
      std::setlocale(LC_ALL, "C");
      QLocale::setDefault(QLocale::c());
      return;
    }
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        m_cLibraryComma = true;
        break;
      }
    }
    if (!m_cLibraryComma) std::setlocale(LC_ALL, m_savedC.c_str());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  ~ScopedNumberLocale() {
    std::setlocale(LC_ALL, m_savedC.c_str());
    QLocale::setDefault(m_savedQt);
  }
  ScopedNumberLocale(const ScopedNumberLocale&) = delete;
  ScopedNumberLocale& operator=(const ScopedNumberLocale&) = delete;

  bool cLibraryComma() const { return m_cLibraryComma; }

 private:
  std::string m_savedC;
  QLocale m_savedQt;
  bool m_cLibraryComma = false;
};
