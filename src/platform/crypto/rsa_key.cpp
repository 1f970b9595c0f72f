// RSA key pairs on OpenSSL 3.
#include "platform/crypto/rsa_key.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <vector>

#include "platform/crypto/secure_wipe.h"

namespace {

struct CtxDeleter {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, CtxDeleter>;

// Private numbers pass through these pointers, so the memory is cleared before it is released.
struct BnDeleter {
  void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnDeleter>;

// Each operation gets a context of its own, so the settings of one signature or decryption never
// carry over to another.
CtxPtr contextOf(EVP_PKEY* pkey) {
  return CtxPtr(EVP_PKEY_CTX_new_from_pkey(nullptr, pkey, nullptr));
}

BnPtr bnFromLittleEndian(const QByteArray& bytes) {
  return BnPtr(BN_lebin2bn(reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<int>(bytes.size()), nullptr));
}

// The named number of the key as little-endian bytes of the given size; empty when it is missing
// or does not fit.
QByteArray numberOf(EVP_PKEY* pkey, const char* name, int size) {
  // A null pointer makes OpenSSL allocate the number; the BnPtr below then owns it.
  BIGNUM* raw = nullptr;
  if (EVP_PKEY_get_bn_param(pkey, name, &raw) != 1) return {};
  BnPtr bn(raw);
  QByteArray out(size, '\0');
  // The padding zeros go to the high end: 65537 in 4 bytes becomes 01 00 01 00. A number too large
  // for the size returns -1 and so gives an empty array.
  if (BN_bn2lebinpad(bn.get(), reinterpret_cast<unsigned char*>(out.data()), size) != size) {
    return {};
  }
  return out;
}

// The builder keeps only a reference to the number until OSSL_PARAM_BLD_to_param() runs. The
// caller's vector therefore holds each BIGNUM alive beyond this call; freeing it here would leave
// the builder with a dangling pointer.
bool pushNumber(OSSL_PARAM_BLD* bld, const char* name, const QByteArray& bytes,
                std::vector<BnPtr>& keep) {
  BnPtr bn = bnFromLittleEndian(bytes);
  if (!bn || OSSL_PARAM_BLD_push_BN(bld, name, bn.get()) != 1) return false;
  keep.push_back(std::move(bn));
  return true;
}

struct BnCtxDeleter {
  void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};

// What the blob layout fixes of a key's numbers, checked the same way every time: an odd modulus
// and an odd public exponent above 1; for a key pair, a modulus that is the product of the two
// primes, and exponents and coefficient that are the ones the primes and the public exponent
// give. OpenSSL's own key checks are not used: they test the modulus and the primes with
// Miller-Rabin rounds on random bases, so one malformed blob could pass one import and fail the
// next. Whether the primes are prime is not tested; the layout does not ask for it.
bool numbersFitTogether(const RsaComponents& c) {
  if (c.publicExponent < 3 || c.publicExponent % 2 == 0) return false;
  BnPtr n = bnFromLittleEndian(c.modulus);
  if (!n || !BN_is_odd(n.get())) return false;
  // For a public key there is nothing more to compare.
  if (!c.hasPrivate()) return true;

  // The secure variants take their memory from OpenSSL's secure heap when the process has set one
  // up, and from the ordinary heap otherwise.
  std::unique_ptr<BN_CTX, BnCtxDeleter> ctx(BN_CTX_secure_new());
  BnPtr p = bnFromLittleEndian(c.prime1), q = bnFromLittleEndian(c.prime2);
  BnPtr dp = bnFromLittleEndian(c.exponent1), dq = bnFromLittleEndian(c.exponent2);
  BnPtr qInv = bnFromLittleEndian(c.coefficient), d = bnFromLittleEndian(c.privateExponent);
  BnPtr e(BN_new()), product(BN_secure_new()), pMinus1(BN_secure_new()), qMinus1(BN_secure_new()),
      r(BN_secure_new());
  if (!ctx || !p || !q || !dp || !dq || !qInv || !d || !e || !product || !pMinus1 || !qMinus1 ||
      !r || BN_set_word(e.get(), c.publicExponent) != 1) {
    return false;
  }
  // A prime of 1 would make p - 1 zero, and the reductions below would divide by it.
  if (BN_cmp(p.get(), BN_value_one()) <= 0 || BN_cmp(q.get(), BN_value_one()) <= 0) return false;
  if (BN_mul(product.get(), p.get(), q.get(), ctx.get()) != 1 ||
      BN_cmp(product.get(), n.get()) != 0)
    return false;
  if (BN_sub(pMinus1.get(), p.get(), BN_value_one()) != 1 ||
      BN_sub(qMinus1.get(), q.get(), BN_value_one()) != 1) {
    return false;
  }
  // d mod (p - 1) and d mod (q - 1) are the two exponents, and e d is 1 modulo both.
  const auto modEquals = [&](const BIGNUM* value, const BIGNUM* modulus, const BIGNUM* expected) {
    // Both lambdas write to the same scratch number r. Each compares it before returning, so the
    // next call may overwrite it.
    return BN_mod(r.get(), value, modulus, ctx.get()) == 1 && BN_cmp(r.get(), expected) == 0;
  };
  const auto productIsOne = [&](const BIGNUM* a, const BIGNUM* b, const BIGNUM* modulus) {
    return BN_mod_mul(r.get(), a, b, modulus, ctx.get()) == 1 && BN_is_one(r.get());
  };
  // With p = 11, q = 5 and e = 3, d = 27 passes: 27 mod 10 = 7 and 27 mod 4 = 3 are the two
  // exponents, and 3 * 27 = 81 leaves 1 modulo 10 and modulo 4. d = 7 passes with the same
  // exponents, so it does not matter which valid private exponent the blob carries. The
  // coefficient is 9, as 9 * 5 = 45 leaves 1 modulo 11; 20 would leave 1 as well, and the
  // comparison with p rejects it.
  return modEquals(d.get(), pMinus1.get(), dp.get()) &&
         modEquals(d.get(), qMinus1.get(), dq.get()) &&
         productIsOne(e.get(), d.get(), pMinus1.get()) &&
         productIsOne(e.get(), d.get(), qMinus1.get()) && BN_cmp(qInv.get(), p.get()) < 0 &&
         productIsOne(qInv.get(), q.get(), p.get());
}

// Call this after the init function of the operation, since OpenSSL accepts a padding only on a
// context that has been set up for one.
bool setPkcs1Padding(EVP_PKEY_CTX* ctx) {
  return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
}

}  // namespace

// The modulus and the public exponent stay, as they are public. Afterwards hasPrivate() returns
// false. A buffer still shared with another QByteArray is only released, not overwritten, as
// secureWipe() works.
void RsaComponents::wipe() {
  for (QByteArray* part :
       {&prime1, &prime2, &exponent1, &exponent2, &coefficient, &privateExponent}) {
    secureWipe(*part);
  }
}

std::shared_ptr<const RsaKey> RsaKey::generate(std::uint32_t bits) {
  CtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), static_cast<int>(bits)) != 1) {
    return nullptr;
  }
  EVP_PKEY* pkey = nullptr;
  if (EVP_PKEY_generate(ctx.get(), &pkey) != 1) return nullptr;
  // The constructor is private, which rules out std::make_shared. The new object takes over pkey
  // and frees it in its destructor.
  return std::shared_ptr<const RsaKey>(new RsaKey(pkey, bits, true));
}

// The checks run from cheap to costly: sizes, then the bit count, then the arithmetic in
// numbersFitTogether(). Only numbers that pass all of them are handed to OpenSSL.
std::shared_ptr<const RsaKey> RsaKey::fromComponents(const RsaComponents& c) {
  // For 1024 bits k is 128 and h is 64. For 520 bits k is 65 and h is 33, because half of an odd
  // byte count is rounded up.
  const int k = rsaModulusBytes(c.bitLength);
  const int h = rsaPrimeBytes(c.bitLength);
  if (c.bitLength < kMinBits || c.bitLength > kMaxBits || c.bitLength % 8 != 0 ||
      c.modulus.size() != k) {
    return nullptr;
  }
  // The private exponent alone decides this. If it is empty, the other private fields are ignored
  // and the result is a public key.
  const bool withPrivate = c.hasPrivate();
  if (withPrivate &&
      (c.privateExponent.size() != k || c.prime1.size() != h || c.prime2.size() != h ||
       c.exponent1.size() != h || c.exponent2.size() != h || c.coefficient.size() != h)) {
    return nullptr;
  }
  BnPtr n = bnFromLittleEndian(c.modulus);
  // The top bit of the modulus must be set, so that the stated length is the real one: for 1024
  // bits the last of the 128 little-endian bytes must be at least 0x80.
  if (!n || BN_num_bits(n.get()) != static_cast<int>(c.bitLength)) return nullptr;
  if (!numbersFitTogether(c)) return nullptr;

  std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(),
                                                                      &OSSL_PARAM_BLD_free);
  if (!bld) return nullptr;
  std::vector<BnPtr> keep;
  QByteArray e(4, '\0');
  // pushNumber() reads little-endian bytes, so the lowest byte goes first.
  for (int i = 0; i < 4; ++i) e[i] = static_cast<char>((c.publicExponent >> (8 * i)) & 0xFF);
  bool ok = pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_N, c.modulus, keep) &&
            pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_E, e, keep);
  if (ok && withPrivate) {
    ok = pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_D, c.privateExponent, keep) &&
         pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, c.prime1, keep) &&
         pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, c.prime2, keep) &&
         pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, c.exponent1, keep) &&
         pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, c.exponent2, keep) &&
         pushNumber(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, c.coefficient, keep);
  }
  if (!ok) return nullptr;
  std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(bld.get()),
                                                                 &OSSL_PARAM_free);
  CtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1) return nullptr;
  EVP_PKEY* pkey = nullptr;
  // The selection must match what was pushed: a key pair when the private numbers are there,
  // otherwise the public part alone.
  if (EVP_PKEY_fromdata(ctx.get(), &pkey, withPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                        params.get()) != 1) {
    return nullptr;
  }
  return std::shared_ptr<const RsaKey>(new RsaKey(pkey, c.bitLength, withPrivate));
}

std::shared_ptr<const RsaKey> RsaKey::fromDer(const QByteArray& der) {
  // d2i_PrivateKey() moves the pointer it is given past what it has read, so it gets a local copy.
  const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
  EVP_PKEY* pkey = d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(der.size()));
  if (!pkey) return nullptr;
  // The size is read from the parsed key, as the DER form does not state it separately. Until an
  // RsaKey owns pkey, a refusal must free it by hand.
  const int bits = EVP_PKEY_get_bits(pkey);
  if (bits < static_cast<int>(kMinBits) || bits > static_cast<int>(kMaxBits)) {
    EVP_PKEY_free(pkey);
    return nullptr;
  }
  return std::shared_ptr<const RsaKey>(new RsaKey(pkey, static_cast<std::uint32_t>(bits), true));
}

// Copying is deleted, so this object releases its reference exactly once; the factories share one
// RsaKey through shared_ptr instead.
RsaKey::~RsaKey() { EVP_PKEY_free(m_pkey); }

std::optional<RsaComponents> RsaKey::components() const {
  RsaComponents c;
  c.bitLength = m_bits;
  const int k = modulusBytes();
  const int h = rsaPrimeBytes(m_bits);
  c.modulus = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_N, k);
  // The blobs have four bytes for the public exponent. A key with a larger one makes numberOf()
  // return nothing, and the whole call fails.
  const QByteArray e = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_E, 4);
  if (c.modulus.isEmpty() || e.isEmpty()) return std::nullopt;
  for (int i = 0; i < 4; ++i) {
    // char may be signed, so each byte goes through uint8_t first; otherwise a byte of 0x80 or
    // more would be sign-extended and set all the higher bits.
    c.publicExponent |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(e[i])) << (8 * i);
  }
  if (m_hasPrivate) {
    c.privateExponent = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_D, k);
    c.prime1 = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_FACTOR1, h);
    c.prime2 = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_FACTOR2, h);
    c.exponent1 = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_EXPONENT1, h);
    c.exponent2 = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_EXPONENT2, h);
    c.coefficient = numberOf(m_pkey, OSSL_PKEY_PARAM_RSA_COEFFICIENT1, h);
    if (c.privateExponent.isEmpty() || c.prime1.isEmpty() || c.prime2.isEmpty() ||
        c.exponent1.isEmpty() || c.exponent2.isEmpty() || c.coefficient.isEmpty()) {
      // Some of the numbers may have been read before one failed, so those are wiped before the
      // result is dropped.
      c.wipe();
      return std::nullopt;
    }
  }
  return c;
}

QByteArray RsaKey::toDer() const {
  // With a null pointer i2d_PrivateKey() allocates the buffer itself. It holds the private key, so
  // it is cleared as it is freed, once its bytes have been copied out.
  unsigned char* der = nullptr;
  const int length = i2d_PrivateKey(m_pkey, &der);
  if (length <= 0) return {};
  QByteArray out(reinterpret_cast<const char*>(der), length);
  OPENSSL_clear_free(der, static_cast<size_t>(length));
  return out;
}

std::optional<QByteArray> RsaKey::signSha1(const QByteArray& digest) const {
  CtxPtr ctx = contextOf(m_pkey);
  if (!m_hasPrivate || !ctx || EVP_PKEY_sign_init(ctx.get()) != 1 || !setPkcs1Padding(ctx.get()) ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha1()) != 1) {
    return std::nullopt;
  }
  // length goes in as the size of the buffer and comes back as the number of bytes written.
  size_t length = static_cast<size_t>(modulusBytes());
  QByteArray out(static_cast<qsizetype>(length), '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(digest.constData());
  if (EVP_PKEY_sign(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length, in,
                    static_cast<size_t>(digest.size())) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<qsizetype>(length));
  return out;
}

// A signature that does not match and an error inside OpenSSL both give false. The public part is
// enough, and the signature must be big-endian, unlike the numbers in RsaComponents.
bool RsaKey::verifySha1(const QByteArray& digest, const QByteArray& signature) const {
  CtxPtr ctx = contextOf(m_pkey);
  if (!ctx || EVP_PKEY_verify_init(ctx.get()) != 1 || !setPkcs1Padding(ctx.get()) ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha1()) != 1) {
    return false;
  }
  return EVP_PKEY_verify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                         static_cast<size_t>(signature.size()),
                         reinterpret_cast<const unsigned char*>(digest.constData()),
                         static_cast<size_t>(digest.size())) == 1;
}

// The padding takes at least 11 bytes, so a 1024-bit key accepts at most 128 - 11 = 117 bytes of
// data; more makes the call fail. The padding is random, so encrypting the same data twice gives
// different results.
std::optional<QByteArray> RsaKey::encrypt(const QByteArray& data) const {
  CtxPtr ctx = contextOf(m_pkey);
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || !setPkcs1Padding(ctx.get())) {
    return std::nullopt;
  }
  size_t length = static_cast<size_t>(modulusBytes());
  QByteArray out(static_cast<qsizetype>(length), '\0');
  if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size())) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<qsizetype>(length));
  return out;
}

std::optional<QByteArray> RsaKey::decrypt(const QByteArray& data) const {
  CtxPtr ctx = contextOf(m_pkey);
  if (!m_hasPrivate || !ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
      !setPkcs1Padding(ctx.get())) {
    return std::nullopt;
  }
  // The plain text is shorter than the modulus, so this size is enough, and the resize below cuts
  // the buffer to the real length.
  size_t length = static_cast<size_t>(modulusBytes());
  QByteArray out(static_cast<qsizetype>(length), '\0');
  if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size())) != 1) {
    // A failed call may have left something in the buffer, so it is wiped before it is released.
    secureWipe(out);
    return std::nullopt;
  }
  out.resize(static_cast<qsizetype>(length));
  return out;
}
