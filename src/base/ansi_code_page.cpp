// Windows-1252: Latin-1 with printable characters in place of the C1 controls 80 to 9F.
#include "base/ansi_code_page.h"

#include <array>

namespace {

// Characters of the bytes 80 to 9F; 0 marks the bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t charOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0)
    return kHighControls[byte - 0x80];
  return byte;
}

int byteOf(char16_t c) {
  if (c < 0x80 || c > 0x9F) {
    if (c <= 0xFF) return c;
  } else {
    // A C1 control maps to itself only where the code page leaves the byte undefined.
    return kHighControls[c - 0x80] == 0 ? int(c) : -1;
  }
  for (int i = 0; i < int(kHighControls.size()); ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == c) return 0x80 + i;
  return -1;
}

// The bytes of a text; a character without a byte becomes `missing`, or ends the conversion
// when `missing` is 0.
std::optional<QByteArray> ansiBytes(const QString& text, char missing) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A character outside the basic plane is one character.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    const int b = byteOf(c.unicode());
    if (b < 0 && missing == 0) return std::nullopt;
    bytes.append(b < 0 ? missing : char(b));
  }
  return bytes;
}

}  // namespace

QByteArray toAnsi(const QString& text) { return *ansiBytes(text, '?'); }

std::optional<QByteArray> toAnsiExactly(const QString& text) { return ansiBytes(text, 0); }

QString fromAnsi(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char b : bytes) text.append(QChar(charOf(static_cast<unsigned char>(b))));
  return text;
}
