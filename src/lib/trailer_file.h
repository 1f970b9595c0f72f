// TrailerFile: a payload, a trailer of at most 255 bytes, and the trailer's length in one byte.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int kMaxTrailerLength = 255;
// Raised for a trailer that the length byte cannot hold.
inline constexpr long kTrailerTooLongError = 5;  // invalid procedure call or argument

struct TrailerFileParts {
  QByteArray payload;
  QByteArray trailer;
};

// payload, trailer, one byte holding the trailer's length. A trailer longer than 255 bytes
// raises error 5 (nothing is written by callers that join before they write).
QByteArray joinTrailerFile(const QByteArray& payload, const QByteArray& trailer,
                           const QString& source);
// Splits a file's bytes. Raises 62 for an empty file and 321 when the last byte counts more
// bytes than stand before it.
TrailerFileParts splitTrailerFile(const QByteArray& file, const QString& source);
