#include "acquisition/avg_char_code.h"

#include <QByteArray>

int avgCharCode(QByteArrayView ansiText) {
  QByteArray text = ansiText.toByteArray();
  text.replace('|', QByteArray());
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  // 64 bits: even the longest text cannot overflow the sum, and the quotient fits in 32 bits.
  qint64 sum = 0;
  for (qsizetype i = first; i < last; ++i) sum += static_cast<unsigned char>(text[i]);
  return static_cast<int>(sum / 510);
}
