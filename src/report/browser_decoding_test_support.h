// Test support: the text a browser reads from the bytes of a page the program wrote.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace browser_decoding {

// The label of a charset attribute or content parameter starting at `from`: "charset", blanks,
// "=", blanks, an optional quote, then the label up to a quote, blank, ";" or the element's end.
inline QByteArray charsetLabel(const QByteArray& element, qsizetype from) {
  qsizetype i = from + qsizetype(sizeof("charset") - 1);
  const auto skipBlanks = [&] {
    while (i < element.size() && QByteArrayView(" \t\r\n").contains(element.at(i))) ++i;
  };
  skipBlanks();
  if (i >= element.size() || element.at(i) != '=') return {};
  ++i;
  skipBlanks();
  if (i < element.size() && (element.at(i) == '"' || element.at(i) == '\'')) ++i;
  const qsizetype start = i;
  while (i < element.size() && !QByteArrayView("\"' \t\r\n;>/").contains(element.at(i))) ++i;
  return element.mid(start, i - start);
}

// The encoding a browser reads for a lower-case label: the Unicode and western labels by their
// one name, others as they stand.
inline QByteArray browserEncodingName(const QByteArray& label) {
  if (label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8") return "UTF-8";
  for (const char* westernLabel : {"iso-8859-1", "latin1", "l1", "ascii", "us-ascii", "cp1252"})
    if (label == westernLabel) return "windows-1252";
  return label;
}

}  // namespace browser_decoding

// The encoding a browser reads a page in: a byte-order mark decides first, then the first
// charset of a meta element within the first 1024 bytes, else windows-1252, the default for
// pages that say nothing.
inline QByteArray browserEncoding(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return "UTF-8";
  if (bytes.startsWith("\xFE\xFF")) return "UTF-16BE";
  if (bytes.startsWith("\xFF\xFE")) return "UTF-16LE";
  const QByteArray head = bytes.left(1024).toLower();
  for (qsizetype meta = head.indexOf("<meta"); meta >= 0; meta = head.indexOf("<meta", meta + 1)) {
    const qsizetype end = head.indexOf('>', meta);
    const QByteArray element = head.mid(meta, end < 0 ? -1 : end - meta);
    for (qsizetype at = element.indexOf("charset"); at >= 0;
         at = element.indexOf("charset", at + 1)) {
      const QByteArray label = browser_decoding::charsetLabel(element, at);
      if (!label.isEmpty()) return browser_decoding::browserEncodingName(label);
    }
  }
  return "windows-1252";
}

// The page's text as a browser decodes it (a byte-order mark is not part of the text).
inline QString browserText(const QByteArray& bytes) {
  QStringDecoder decoder(browserEncoding(bytes).constData());
  return decoder.isValid() ? decoder.decode(bytes) : QString();
}
