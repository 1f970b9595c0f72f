// RSA key pairs and public keys on OpenSSL: generation, components, PKCS #1 v1.5 operations.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

struct evp_pkey_st;

// The numbers of an RSA key, little-endian and padded to the sizes of the key blobs.
struct RsaComponents {
  std::uint32_t bitLength = 0;
  std::uint32_t publicExponent = 0;
  QByteArray modulus;  // bitLength / 8 bytes
  // The private part; all empty for a public key.
  QByteArray prime1, prime2, exponent1, exponent2, coefficient;  // bitLength / 16 bytes each
  QByteArray privateExponent;                                    // bitLength / 8 bytes

  bool hasPrivate() const { return !privateExponent.isEmpty(); }
  void wipe();
};

// Byte counts of the numbers of a key of the given bit length.
inline int rsaModulusBytes(std::uint32_t bits) { return static_cast<int>((bits + 7) / 8); }
inline int rsaPrimeBytes(std::uint32_t bits) { return static_cast<int>((bits + 15) / 16); }

// An RSA key pair, or a public key alone. Immutable once made.
class RsaKey {
 public:
  static constexpr std::uint32_t kMinBits = 512;
  static constexpr std::uint32_t kMaxBits = 16384;

  // A new key pair with public exponent 65537; null when OpenSSL fails.
  static std::shared_ptr<const RsaKey> generate(std::uint32_t bits);
  // A key from its numbers; null when they do not form a consistent key. The same numbers
  // always give the same answer: nothing is tested with random bases, and primes are not tested.
  static std::shared_ptr<const RsaKey> fromComponents(const RsaComponents& c);
  // A key pair from its PKCS #1 DER form; null when it is not one.
  static std::shared_ptr<const RsaKey> fromDer(const QByteArray& der);

  ~RsaKey();
  RsaKey(const RsaKey&) = delete;
  RsaKey& operator=(const RsaKey&) = delete;

  bool hasPrivate() const { return m_hasPrivate; }
  std::uint32_t bits() const { return m_bits; }
  int modulusBytes() const { return rsaModulusBytes(m_bits); }

  // Fails (empty) only when OpenSSL cannot give the numbers.
  std::optional<RsaComponents> components() const;
  // PKCS #1 DER of the key pair (a secret; the caller wipes it).
  QByteArray toDer() const;

  // PKCS #1 v1.5 signature of a SHA-1 digest, big-endian, modulusBytes() long.
  std::optional<QByteArray> signSha1(const QByteArray& digest) const;
  bool verifySha1(const QByteArray& digest, const QByteArray& signature) const;
  // PKCS #1 v1.5 type 2 encryption, big-endian, and its reverse (needs the private part).
  std::optional<QByteArray> encrypt(const QByteArray& data) const;
  std::optional<QByteArray> decrypt(const QByteArray& data) const;

 private:
  RsaKey(evp_pkey_st* pkey, std::uint32_t bits, bool hasPrivate)
      : m_pkey(pkey), m_bits(bits), m_hasPrivate(hasPrivate) {}

  evp_pkey_st* m_pkey;
  std::uint32_t m_bits;
  bool m_hasPrivate;
};
