// Byte layouts of the key blobs: BLOBHEADER, PUBLICKEYBLOB, PRIVATEKEYBLOB and SIMPLEBLOB.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

#include "platform/crypto/rsa_key.h"

namespace keyblobs {

inline constexpr int kHeaderSize = 8;
inline constexpr int kRsaPubKeySize = 12;
inline constexpr std::uint32_t kMagicPublic = 0x31415352;   // "RSA1"
inline constexpr std::uint32_t kMagicPrivate = 0x32415352;  // "RSA2"

struct BlobHeader {
  std::uint8_t type = 0;
  std::uint8_t version = 0;
  std::uint16_t reserved = 0;
  std::uint32_t keyAlg = 0;
};

void appendUint32(QByteArray& out, std::uint32_t value);
std::uint32_t readUint32(const QByteArray& in, int offset);

// The 8-byte BLOBHEADER of version 2.
QByteArray header(std::uint8_t type, std::uint32_t keyAlg);
std::optional<BlobHeader> readHeader(const QByteArray& blob);

// PUBLICKEYBLOB of the public part of a key.
QByteArray publicKeyBlob(std::uint32_t keyAlg, const RsaComponents& key);
// What follows the BLOBHEADER of a PRIVATEKEYBLOB: RSAPUBKEY and the numbers, in the clear.
QByteArray privateKeyBody(const RsaComponents& key);
// The key of what follows a BLOBHEADER (RSAPUBKEY and numbers); empty when the layout or the
// magic does not match.
std::optional<RsaComponents> readRsaBody(const QByteArray& body, bool privateBlob);

// SIMPLEBLOB of a session key wrapped by an RSA key (wrapped bytes little-endian).
QByteArray simpleBlob(std::uint32_t keyAlg, std::uint32_t wrapAlg, const QByteArray& wrapped);
struct SimpleBlobParts {
  std::uint32_t wrapAlg = 0;
  QByteArray wrapped;
};
std::optional<SimpleBlobParts> readSimpleBlob(const QByteArray& blob);

// Reverses the byte order (big-endian numbers of OpenSSL to the blobs' little-endian order).
QByteArray reversed(const QByteArray& bytes);

}  // namespace keyblobs
