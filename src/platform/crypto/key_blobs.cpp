// Byte layouts of the key blobs.
#include "platform/crypto/key_blobs.h"

#include <algorithm>

namespace keyblobs {

// Builds key blobs and takes them apart, with 32-bit fields little-endian whatever the machine's
// byte order. Writers start from header or appendRsaPubKey and append the numbers as they are
// given, so these must already be little-endian and of full length. Readers check the size before
// they touch the bytes and return nullopt if it does not fit. No encryption happens here:
// privateKeyBody and readRsaBody handle the plain body without its header.
void appendUint32(QByteArray& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Does no range check: callers make sure that four bytes follow offset.
std::uint32_t readUint32(const QByteArray& in, int offset) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[offset + i])) << (8 * i);
  }
  return value;
}

QByteArray header(std::uint8_t type, std::uint32_t keyAlg) {
  QByteArray out;
  out.append(static_cast<char>(type));
  out.append(static_cast<char>(2));  // CUR_BLOB_VERSION
  out.append(2, '\0');               // reserved
  appendUint32(out, keyAlg);
  return out;
}

// Only the length is checked. Type, version and reserved are passed on for the caller to judge.
std::optional<BlobHeader> readHeader(const QByteArray& blob) {
  if (blob.size() < kHeaderSize) return std::nullopt;
  BlobHeader h;
  h.type = static_cast<std::uint8_t>(blob[0]);
  h.version = static_cast<std::uint8_t>(blob[1]);
  h.reserved = static_cast<std::uint16_t>(static_cast<std::uint8_t>(blob[2]) |
                                          (static_cast<std::uint8_t>(blob[3]) << 8));
  h.keyAlg = readUint32(blob, 4);
  return h;
}

namespace {
void appendRsaPubKey(QByteArray& out, std::uint32_t magic, const RsaComponents& key) {
  appendUint32(out, magic);
  appendUint32(out, key.bitLength);
  appendUint32(out, key.publicExponent);
}
}  // namespace

QByteArray publicKeyBlob(std::uint32_t keyAlg, const RsaComponents& key) {
  QByteArray out = header(6, keyAlg);  // PUBLICKEYBLOB
  appendRsaPubKey(out, kMagicPublic, key);
  out.append(key.modulus);
  return out;
}

// The order is fixed by the layout, and readRsaBody takes the parts in the same sequence; change
// both together.
QByteArray privateKeyBody(const RsaComponents& key) {
  QByteArray out;
  appendRsaPubKey(out, kMagicPrivate, key);
  out.append(key.modulus);
  out.append(key.prime1);
  out.append(key.prime2);
  out.append(key.exponent1);
  out.append(key.exponent2);
  out.append(key.coefficient);
  out.append(key.privateExponent);
  return out;
}

std::optional<RsaComponents> readRsaBody(const QByteArray& body, bool privateBlob) {
  if (body.size() < kRsaPubKeySize) return std::nullopt;
  if (readUint32(body, 0) != (privateBlob ? kMagicPrivate : kMagicPublic)) return std::nullopt;
  RsaComponents key;
  key.bitLength = readUint32(body, 4);
  key.publicExponent = readUint32(body, 8);
  // Bounds the length from the blob before it enters the size arithmetic below.
  if (key.bitLength == 0 || key.bitLength > RsaKey::kMaxBits) return std::nullopt;
  const int k = rsaModulusBytes(key.bitLength);
  const int h = rsaPrimeBytes(key.bitLength);
  // Sizes must match exactly. For a private key of 1024 bits that is 12 + 128 + 5 * 64 + 128 =
  // 588.
  const qsizetype expected = kRsaPubKeySize + k + (privateBlob ? 5 * h + k : 0);
  if (body.size() != expected) return std::nullopt;
  int at = kRsaPubKeySize;
  // Each call moves at forward, so the order of the calls below is the layout. The size check
  // above guarantees that no part comes out short.
  auto take = [&](int n) {
    QByteArray part = body.mid(at, n);
    at += n;
    return part;
  };
  key.modulus = take(k);
  if (privateBlob) {
    key.prime1 = take(h);
    key.prime2 = take(h);
    key.exponent1 = take(h);
    key.exponent2 = take(h);
    key.coefficient = take(h);
    key.privateExponent = take(k);
  }
  return key;
}

QByteArray simpleBlob(std::uint32_t keyAlg, std::uint32_t wrapAlg, const QByteArray& wrapped) {
  QByteArray out = header(1, keyAlg);  // SIMPLEBLOB
  appendUint32(out, wrapAlg);
  out.append(wrapped);
  return out;
}

std::optional<SimpleBlobParts> readSimpleBlob(const QByteArray& blob) {
  // An equal size is refused too, so wrapped has at least one byte.
  if (blob.size() <= kHeaderSize + 4) return std::nullopt;
  SimpleBlobParts parts;
  parts.wrapAlg = readUint32(blob, kHeaderSize);
  parts.wrapped = blob.mid(kHeaderSize + 4);
  return parts;
}

// Switches between the blobs' little-endian numbers and big-endian ones; applied twice it gives
// back the input.
QByteArray reversed(const QByteArray& bytes) {
  QByteArray out = bytes;
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace keyblobs
