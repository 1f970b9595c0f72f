// The provider's calls, error codes, key containers and blob layouts.
#include "platform/crypto/crypto_api.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/bn.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "platform/crypto/rc4.h"

using namespace cryptoapi;

namespace {

// Runs the provider's calls against real containers in a temporary folder and checks the results
// against separate calculations with Rc4, Qt's SHA-1 and OpenSSL big numbers. The Provider fixture
// opens a new container before a test body starts, and its helpers wrap the usual call sequences
// so that a test can compare whole byte arrays. Blobs are taken apart at fixed offsets, and their
// numbers are little-endian. The free functions at the top convert between those bytes, integers
// and BIGNUMs. Refusals are checked through GetLastError, which has to be read before another
// provider call can replace it.
constexpr const char* kContainer = "ProviderTest";

// The pointer is valid only as long as the array. A literal such as dataOf("ab") makes a temporary
// that lives until the end of the full expression, long enough for the call it is passed to but
// not for storing.
const BYTE* dataOf(const QByteArray& bytes) {
  return reinterpret_cast<const BYTE*>(bytes.constData());
}

// Reads four bytes, lowest first: 00 04 00 00 gives 1024. The caller makes sure that offset + 3 is
// inside the array.
std::uint32_t dwordAt(const QByteArray& bytes, int offset) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    // The step through uint8_t matters where char is signed: a byte of 0x80 would otherwise widen
    // to 0xFFFFFF80 and set the bits of the higher bytes.
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
  }
  return value;
}

// The permission bits of a file or folder.
unsigned modeOf(const QString& path) {
  struct stat st {};
  // The struct starts zeroed, so a failed stat returns mode 0 and the caller's comparison fails as
  // well.
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 0777;
}

// A little-endian number of a blob as a big number.
struct BnFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
// With a null third argument OpenSSL allocates the number, and the returned Bn owns it.
Bn bnOf(const QByteArray& littleEndian) {
  return Bn(BN_lebin2bn(reinterpret_cast<const unsigned char*>(littleEndian.constData()),
                        static_cast<int>(littleEndian.size()), nullptr));
}

// base ^ exponent mod modulus, big-endian and padded to the modulus's length.
QByteArray modExp(const QByteArray& baseLe, const QByteArray& exponentLe,
                  const QByteArray& modulusLe) {
  // The three inputs are little-endian as they stand in blobs, while the result is big-endian, the
  // order in which PKCS #1 describes its padded blocks.
  Bn base = bnOf(baseLe), exponent = bnOf(exponentLe), modulus = bnOf(modulusLe), out(BN_new());
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), &BN_CTX_free);
  EXPECT_EQ(BN_mod_exp(out.get(), base.get(), exponent.get(), modulus.get(), ctx.get()), 1);
  // The result is smaller than the modulus, so the modulus's length always holds it. The padding
  // keeps leading zeros: without it a block starting 00 02 would lose its first byte and later
  // offsets would shift.
  QByteArray result(modulusLe.size(), '\0');
  BN_bn2binpad(out.get(), reinterpret_cast<unsigned char*>(result.data()),
               static_cast<int>(result.size()));
  return result;
}

// Four little-endian bytes, so 65537 becomes 01 00 01 00. This suits both an exponent for modExp
// and any 32-bit field patched into a blob.
QByteArray exponentBytes(std::uint32_t e) {
  QByteArray out;
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((e >> (8 * i)) & 0xFF));
  return out;
}

// googletest builds a new fixture object for each test, so no test sees the containers or keys of
// another one.
class Provider : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_keys.isValid());
    // Has to come before the acquire call, which creates the container. The extra level below the
    // temporary folder leaves room to notice a container name that climbs out with "..".
    setKeyContainerFolder(m_keys.path() + QStringLiteral("/containers"));
    ASSERT_TRUE(CryptAcquireContextA(&m_prov, kContainer, MS_ENHANCED_PROV_A, PROV_RSA_FULL,
                                     CRYPT_NEWKEYSET))
        << std::hex << GetLastError();
  }
  void TearDown() override {
    // The handle is still 0 when SetUp stopped early, and then there is nothing to release.
    if (m_prov) CryptReleaseContext(m_prov, 0);
    // The folder setting outlives the fixture, so it is reset before m_keys deletes the folder it
    // points to.
    setKeyContainerFolder(QString());
  }

  // Hashes the password with SHA-1 and derives an RC4 key from the hash. The hash is destroyed at
  // once and the key stays usable; the caller owns the key and destroys it. The helpers use EXPECT
  // because googletest's ASSERT macros work only in functions returning void.
  HCRYPTKEY passwordKey(const QByteArray& password, DWORD flags = CRYPT_EXPORTABLE) {
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    EXPECT_TRUE(CryptCreateHash(m_prov, CALG_SHA1, 0, 0, &hash));
    EXPECT_TRUE(CryptHashData(hash, dataOf(password), static_cast<DWORD>(password.size()), 0));
    EXPECT_TRUE(CryptDeriveKey(m_prov, CALG_RC4, hash, flags, &key));
    CryptDestroyHash(hash);
    return key;
  }

  // Asks for the length with a null buffer, then exports into an array of that size. An expKey of
  // 0 means no wrapping key, which suits public blobs.
  QByteArray exportBlob(HCRYPTKEY key, HCRYPTKEY expKey, DWORD type) {
    DWORD length = 0;
    EXPECT_TRUE(CryptExportKey(key, expKey, type, 0, nullptr, &length))
        << std::hex << GetLastError();
    QByteArray blob(static_cast<qsizetype>(length), '\0');
    EXPECT_TRUE(CryptExportKey(key, expKey, type, 0, reinterpret_cast<BYTE*>(blob.data()), &length))
        << std::hex << GetLastError();
    // The second call reports the length actually written, so the array is cut to it.
    blob.resize(static_cast<qsizetype>(length));
    return blob;
  }

  // Encryption works in place, so data is taken by value and the caller's array stays as it was.
  // With final false the key keeps its stream position for the next call. The output has the
  // input's length because RC4 is a stream cipher.
  QByteArray crypt(HCRYPTKEY key, QByteArray data, bool final = true) {
    auto length = static_cast<DWORD>(data.size());
    EXPECT_TRUE(
        CryptEncrypt(key, 0, final, 0, reinterpret_cast<BYTE*>(data.data()), &length, length));
    return data;
  }

  // Signs with the signature pair of m_prov's container, so a test generates that pair first. The
  // same hash serves the length query and the signing call.
  QByteArray signatureOf(const QByteArray& data) {
    HCRYPTHASH hash = 0;
    EXPECT_TRUE(CryptCreateHash(m_prov, CALG_SHA1, 0, 0, &hash));
    EXPECT_TRUE(CryptHashData(hash, dataOf(data), static_cast<DWORD>(data.size()), 0));
    DWORD length = 0;
    EXPECT_TRUE(CryptSignHashA(hash, AT_SIGNATURE, "0", 0, nullptr, &length));
    QByteArray sig(static_cast<qsizetype>(length), '\0');
    EXPECT_TRUE(
        CryptSignHashA(hash, AT_SIGNATURE, "0", 0, reinterpret_cast<BYTE*>(sig.data()), &length))
        << std::hex << GetLastError();
    CryptDestroyHash(hash);
    return sig;
  }

  // Returns 0 for a valid signature and the error code otherwise. It hashes the data anew, so the
  // answer depends only on the arguments.
  DWORD verify(const QByteArray& data, const QByteArray& sig, HCRYPTKEY publicKey) {
    HCRYPTHASH hash = 0;
    EXPECT_TRUE(CryptCreateHash(m_prov, CALG_SHA1, 0, 0, &hash));
    EXPECT_TRUE(CryptHashData(hash, dataOf(data), static_cast<DWORD>(data.size()), 0));
    // Clears the code of earlier calls, so that a failure that sets no error is not mistaken for
    // one that does.
    SetLastError(0);
    const bool ok =
        CryptVerifySignatureA(hash, dataOf(sig), static_cast<DWORD>(sig.size()), publicKey, "0", 0);
    // Read before CryptDestroyHash, which could replace the error.
    const DWORD error = ok ? 0 : GetLastError();
    CryptDestroyHash(hash);
    return error;
  }

  DWORD keyParam(HCRYPTKEY key, DWORD param) {
    DWORD value = 0;
    DWORD length = sizeof value;
    EXPECT_TRUE(CryptGetKeyParam(key, param, reinterpret_cast<BYTE*>(&value), &length, 0));
    return value;
  }

  // Removes the folder in its destructor, which runs after TearDown has released the context.
  QTemporaryDir m_keys;
  HCRYPTPROV m_prov = 0;
};

// A container can be created once and opened many times, each time with its own handle. Releasing
// a handle retires it, so a second release fails.
TEST_F(Provider, ContainersAreCreatedOpenedAndRefused) {
  HCRYPTPROV other = 0;
  EXPECT_FALSE(
      CryptAcquireContextA(&other, kContainer, MS_ENHANCED_PROV_A, PROV_RSA_FULL, CRYPT_NEWKEYSET));
  EXPECT_EQ(GetLastError(), NTE_EXISTS);
  EXPECT_EQ(other, 0u);
  EXPECT_TRUE(CryptAcquireContextA(&other, kContainer, MS_ENHANCED_PROV_A, PROV_RSA_FULL, 0));
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, m_prov);
  EXPECT_TRUE(CryptReleaseContext(other, 0));
  EXPECT_FALSE(CryptReleaseContext(other, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_UID);

  struct Case {
    const char* container;
    const char* provider;
    DWORD type;
    DWORD flags;
    DWORD error;
  };
  // Rows differ from a valid open in the argument under test. Type 24 gives two errors: with a
  // provider name it contradicts that provider, without one no provider has the type.
  // CRYPT_VERIFYCONTEXT is refused here because a container is named.
  const Case refused[] = {
      {"NoSuchContainer", MS_ENHANCED_PROV_A, PROV_RSA_FULL, 0, NTE_BAD_KEYSET},
      {kContainer, "Some Other Provider", PROV_RSA_FULL, 0, NTE_KEYSET_NOT_DEF},
      {kContainer, MS_ENHANCED_PROV_A, 24, 0, NTE_PROV_TYPE_NO_MATCH},
      {kContainer, nullptr, 24, 0, NTE_BAD_PROV_TYPE},
      {kContainer, MS_ENHANCED_PROV_A, PROV_RSA_FULL, 0x4, NTE_BAD_FLAGS},
      {kContainer, MS_ENHANCED_PROV_A, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, NTE_BAD_FLAGS},
  };
  for (const Case& c : refused) {
    SetLastError(0);
    EXPECT_FALSE(CryptAcquireContextA(&other, c.container, c.provider, c.type, c.flags));
    EXPECT_EQ(GetLastError(), c.error) << c.container << " " << c.type << " " << c.flags;
  }

  // A name that is not a plain file name stays inside the container folder.
  EXPECT_TRUE(CryptAcquireContextA(&other, "../escape", nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
  CryptReleaseContext(other, 0);
  // Containers live in <temp>/containers, so a name joined to the path unchanged would have
  // created <temp>/escape.
  EXPECT_FALSE(QFileInfo::exists(m_keys.path() + QStringLiteral("/escape")));

  EXPECT_TRUE(
      CryptAcquireContextA(&other, "../escape", nullptr, PROV_RSA_FULL, CRYPT_DELETEKEYSET));
  // Deleting opens nothing: the handle is set to 0 and there is no context to release. The failed
  // open below shows that create, delete and open map the odd name to the same container.
  EXPECT_EQ(other, 0u);
  EXPECT_FALSE(CryptAcquireContextA(&other, "../escape", nullptr, PROV_RSA_FULL, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_KEYSET);
}

TEST_F(Provider, CallsOnHandlesThatDoNotExistFail) {
  HCRYPTHASH hash = 0;
  HCRYPTKEY key = 0;
  BYTE buffer[4] = {};
  DWORD length = sizeof buffer;
  struct Case {
    const char* call;
    // The lambdas capture the locals by reference and run only in the loop below, while those
    // locals are alive.
    std::function<bool()> run;
    DWORD error;
  };
  // The error tells which kind of handle was bad: NTE_BAD_UID for a context, NTE_BAD_HASH for a
  // hash, NTE_BAD_KEY for a key. The last three rows use the valid context and fail on the
  // algorithm, the key spec and the missing pair instead.
  const Case cases[] = {
      {"CryptCreateHash", [&] { return CryptCreateHash(0, CALG_SHA1, 0, 0, &hash); }, NTE_BAD_UID},
      {"CryptGenRandom", [&] { return CryptGenRandom(0, 4, buffer); }, NTE_BAD_UID},
      {"CryptGetUserKey", [&] { return CryptGetUserKey(0, AT_KEYEXCHANGE, &key); }, NTE_BAD_UID},
      {"CryptGenKey", [&] { return CryptGenKey(0, CALG_RC4, 0, &key); }, NTE_BAD_UID},
      {"CryptHashData", [&] { return CryptHashData(12345, buffer, 4, 0); }, NTE_BAD_HASH},
      {"CryptDestroyHash", [&] { return CryptDestroyHash(0); }, NTE_BAD_HASH},
      {"CryptDestroyKey", [&] { return CryptDestroyKey(0); }, NTE_BAD_KEY},
      {"CryptEncrypt", [&] { return CryptEncrypt(0, 0, true, 0, buffer, &length, 4); },
       NTE_BAD_KEY},
      {"CryptGetKeyParam", [&] { return CryptGetKeyParam(0, KP_SALT, nullptr, &length, 0); },
       NTE_BAD_KEY},
      {"CryptCreateHash of MD5", [&] { return CryptCreateHash(m_prov, 0x8003, 0, 0, &hash); },
       NTE_BAD_ALGID},
      {"CryptGetUserKey of keySpec 0", [&] { return CryptGetUserKey(m_prov, 0, &key); },
       NTE_BAD_KEY},
      {"CryptGetUserKey of an empty container",
       [&] { return CryptGetUserKey(m_prov, AT_KEYEXCHANGE, &key); }, NTE_NO_KEY},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.run()) << c.call;
    EXPECT_EQ(GetLastError(), c.error) << c.call;
  }
}

// Feeds "ab" and "c" separately, so the digest of "abc" also proves that the pieces are joined.
TEST_F(Provider, HashesWithSha1AndFreezesAfterItsValue) {
  HCRYPTHASH hash = 0;
  ASSERT_TRUE(CryptCreateHash(m_prov, CALG_SHA1, 0, 0, &hash));
  ASSERT_TRUE(CryptHashData(hash, dataOf("ab"), 2, 0));
  ASSERT_TRUE(CryptHashData(hash, dataOf("c"), 1, 0));
  DWORD length = 0;
  ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, nullptr, &length, 0));
  EXPECT_EQ(length, 20u);
  QByteArray value(20, '\0');
  // A buffer of 10 bytes is too short for the 20 of SHA-1. The failed call puts the needed size
  // into length, and the next call relies on that.
  length = 10;
  EXPECT_FALSE(
      CryptGetHashParam(hash, HP_HASHVAL, reinterpret_cast<BYTE*>(value.data()), &length, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(length, 20u);
  ASSERT_TRUE(
      CryptGetHashParam(hash, HP_HASHVAL, reinterpret_cast<BYTE*>(value.data()), &length, 0));
  // The published SHA-1 test value for "abc".
  EXPECT_EQ(value.toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Reading the value finishes the hash, so further data is refused rather than silently ignored.
  EXPECT_FALSE(CryptHashData(hash, dataOf("d"), 1, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_HASH_STATE);
  EXPECT_TRUE(CryptDestroyHash(hash));
  EXPECT_FALSE(CryptDestroyHash(hash));
}

// The RC4 key in use is 27 bytes long: the first 16 of the password's SHA-1 digest, then 11 bytes
// of salt.
TEST_F(Provider, DerivedRc4KeyIsTheHashJoinedWithItsSalt) {
  HCRYPTKEY key = passwordKey("secret");
  EXPECT_EQ(keyParam(key, KP_KEYLEN), 128u);
  EXPECT_EQ(keyParam(key, KP_ALGID), CALG_RC4);

  DWORD saltLength = 0;
  ASSERT_TRUE(CryptGetKeyParam(key, KP_SALT, nullptr, &saltLength, 0));
  EXPECT_EQ(saltLength, kRc4SaltLength);

  // Eleven counted bytes and a closing zero, 12 in all. The reference key below takes only the
  // first 11.
  const QByteArray salt = QByteArray::fromHex("0102030405060708090a0b") + '\0';
  EXPECT_FALSE(CryptSetKeyParam(key, KP_SALT, dataOf(salt), saltLength - 1, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_LEN);
  ASSERT_TRUE(CryptSetKeyParam(key, KP_SALT, dataOf(salt), static_cast<DWORD>(salt.size()), 0));

  // The length is given because the text contains a NUL, where the constructor would otherwise
  // stop: 9 + 1 + 11 = 21 bytes.
  const QByteArray plain("any text \0 with a NUL", 21);
  const QByteArray cipher = crypt(key, plain);

  QByteArray expected = plain;
  const QByteArray hash = QCryptographicHash::hash("secret", QCryptographicHash::Sha1);
  Rc4 reference(hash.left(16) + salt.left(11));
  reference.apply(reinterpret_cast<std::uint8_t*>(expected.data()),
                  static_cast<std::size_t>(expected.size()));
  EXPECT_EQ(cipher, expected);

  // The same password derives the same key; a final call starts the stream afresh.
  HCRYPTKEY again = passwordKey("secret");
  // The salt is part of the key, so it has to be set again before the new handle can decrypt.
  ASSERT_TRUE(CryptSetKeyParam(again, KP_SALT, dataOf(salt), saltLength, 0));
  QByteArray data = cipher;
  auto length = static_cast<DWORD>(data.size());
  ASSERT_TRUE(CryptDecrypt(again, 0, true, 0, reinterpret_cast<BYTE*>(data.data()), &length));
  EXPECT_EQ(data, plain);
  // The decryption above was a final call, so the same handle encrypts from the start of the
  // stream and gives the same cipher text.
  EXPECT_EQ(crypt(again, plain), cipher);

  // Without a final call the stream carries on.
  const QByteArray first = crypt(again, plain.left(5), false);
  // Had the stream restarted, the sixth byte would meet the first key stream byte and the joined
  // text would differ from cipher.
  const QByteArray rest = crypt(again, plain.mid(5), true);
  EXPECT_EQ(first + rest, cipher);

  // The upper 16 bits of the flags carry the key length in bits, here 40; the lower ones hold the
  // options. Without a length the key has 128 bits, as checked above.
  HCRYPTKEY shortKey = passwordKey("secret", CRYPT_EXPORTABLE | (40u << 16));
  EXPECT_EQ(keyParam(shortKey, KP_KEYLEN), 40u);
  HCRYPTKEY refused = 0;
  HCRYPTHASH hash2 = 0;
  ASSERT_TRUE(CryptCreateHash(m_prov, CALG_SHA1, 0, 0, &hash2));
  // 256 bits are more than the 160 a SHA-1 digest has, and the call reports the length as bad
  // flags.
  EXPECT_FALSE(CryptDeriveKey(m_prov, CALG_RC4, hash2, 256u << 16, &refused));
  EXPECT_EQ(GetLastError(), NTE_BAD_FLAGS);
  for (HCRYPTKEY k : {key, again, shortKey}) EXPECT_TRUE(CryptDestroyKey(k));
  CryptDestroyHash(hash2);
}

// Two equal draws of 64 random bytes have a chance of 1 in 2^512. The comparison with zeros
// catches a call that succeeds without writing.
TEST_F(Provider, GivesRandomBytes) {
  QByteArray a(64, '\0'), b(64, '\0');
  ASSERT_TRUE(CryptGenRandom(m_prov, 64, reinterpret_cast<BYTE*>(a.data())));
  ASSERT_TRUE(CryptGenRandom(m_prov, 64, reinterpret_cast<BYTE*>(b.data())));
  EXPECT_NE(a, b);
  EXPECT_NE(a, QByteArray(64, '\0'));
}

TEST_F(Provider, EnumeratesItself) {
  DWORD type = 0;
  DWORD length = 0;
  ASSERT_TRUE(CryptEnumProvidersA(0, nullptr, 0, &type, nullptr, &length));
  // The length counts the closing NUL.
  EXPECT_EQ(length, static_cast<DWORD>(qstrlen(MS_ENHANCED_PROV_A) + 1));
  // Filled with 'x' so that a missing NUL shows: the name would then end in an extra x and the
  // string comparison fail.
  QByteArray name(static_cast<qsizetype>(length), 'x');
  // A variable of its own, so that the failing call cannot disturb length, which the next call
  // needs.
  DWORD tooShort = length - 1;
  EXPECT_FALSE(CryptEnumProvidersA(0, nullptr, 0, &type, name.data(), &tooShort));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  ASSERT_TRUE(CryptEnumProvidersA(0, nullptr, 0, &type, name.data(), &length));
  EXPECT_STREQ(name.constData(), MS_ENHANCED_PROV_A);
  EXPECT_EQ(type, PROV_RSA_FULL);
  // There is one provider, so index 1 is already past the end.
  EXPECT_FALSE(CryptEnumProvidersA(1, nullptr, 0, &type, nullptr, &length));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
}

// One 1024-bit exchange pair and one 512-bit signature pair serve the key-pair cases.
TEST_F(Provider, KeyPairsPersistAndExportInThePublishedLayouts) {
  HCRYPTKEY pair = 0;
  // No length in the upper 16 bits of the flags, so the default size applies.
  ASSERT_TRUE(CryptGenKey(m_prov, AT_KEYEXCHANGE, CRYPT_EXPORTABLE | CRYPT_NO_SALT, &pair));
  EXPECT_EQ(keyParam(pair, KP_KEYLEN), kRsaDefaultBits);
  EXPECT_EQ(keyParam(pair, KP_ALGID), CALG_RSA_KEYX);

  // The container holds the pair in a file only the user may read.
  const QString folder = keyContainerFolder() + QLatin1Char('/') + QLatin1String(kContainer);
  EXPECT_EQ(modeOf(folder), 0700u);
  const QStringList files = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(modeOf(folder + QLatin1Char('/') + files[0]), 0600u);

  // PUBLICKEYBLOB: BLOBHEADER, RSAPUBKEY, modulus.
  const QByteArray pub = exportBlob(pair, 0, PUBLICKEYBLOB);
  // 8 bytes of header, 12 of RSAPUBKEY and 1024 / 8 = 128 of modulus make 148.
  ASSERT_EQ(pub.size(), 8 + 12 + 128);
  // Type 6, version 2 and two reserved zero bytes.
  EXPECT_EQ(pub.left(4), QByteArray::fromHex("06020000"));
  EXPECT_EQ(dwordAt(pub, 4), CALG_RSA_KEYX);
  EXPECT_EQ(pub.mid(8, 4), QByteArray("RSA1"));
  EXPECT_EQ(dwordAt(pub, 12), 1024u);
  EXPECT_EQ(dwordAt(pub, 16), 65537u);
  const QByteArray modulus = pub.mid(20);
  EXPECT_NE(static_cast<std::uint8_t>(modulus[127]) & 0x80, 0);  // little-endian: top byte last

  // Another context on the same container sees the same pair.
  HCRYPTPROV other = 0;
  // Opened while m_prov still holds the container, so the pair has to be visible without releasing
  // the first context.
  ASSERT_TRUE(CryptAcquireContextA(&other, kContainer, MS_ENHANCED_PROV_A, PROV_RSA_FULL, 0));
  HCRYPTKEY stored = 0;
  ASSERT_TRUE(CryptGetUserKey(other, AT_KEYEXCHANGE, &stored));
  EXPECT_EQ(exportBlob(stored, 0, PUBLICKEYBLOB), pub);

  // PRIVATEKEYBLOB: only encrypted, its body RC4-encrypted with the export key.
  DWORD length = 0;
  // Even the length query is refused when no export key is given.
  EXPECT_FALSE(CryptExportKey(pair, 0, PRIVATEKEYBLOB, 0, nullptr, &length));
  EXPECT_EQ(GetLastError(), NTE_BAD_KEY_STATE);
  HCRYPTKEY exportKey = passwordKey("pass word");
  const QByteArray priv = exportBlob(pair, exportKey, PRIVATEKEYBLOB);
  // After the modulus come five half-length numbers, two primes, two exponents and the
  // coefficient, then the private exponent: 8 + 12 + 128 + 320 + 128 = 596.
  ASSERT_EQ(priv.size(), 8 + 12 + 128 + 5 * 64 + 128);
  EXPECT_EQ(priv.left(4), QByteArray::fromHex("07020000"));
  EXPECT_EQ(dwordAt(priv, 4), CALG_RSA_KEYX);
  // The first 8 bytes, the header, stay in plain text; encryption starts after them.
  QByteArray body = priv.mid(8);
  // No salt was set on exportKey, which counts as 11 zero bytes after the 16 of the digest.
  Rc4 unwrap(QCryptographicHash::hash("pass word", QCryptographicHash::Sha1).left(16) +
             QByteArray(11, '\0'));
  unwrap.apply(reinterpret_cast<std::uint8_t*>(body.data()), static_cast<std::size_t>(body.size()));
  EXPECT_EQ(body.left(4), QByteArray("RSA2"));
  EXPECT_EQ(dwordAt(body, 4), 1024u);
  EXPECT_EQ(body.mid(12, 128), modulus);
  {
    // The primes start at 12 + 128 = 140 and 140 + 64 = 204. Their product must be the modulus,
    // which proves both position and byte order.
    Bn p = bnOf(body.mid(140, 64)), q = bnOf(body.mid(204, 64)), n(BN_new());
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), &BN_CTX_free);
    BN_mul(n.get(), p.get(), q.get(), ctx.get());
    EXPECT_EQ(BN_cmp(n.get(), bnOf(modulus).get()), 0);
  }
  // Starts at 12 + 128 + 320 = 460 and fills the body's last 128 bytes, up to 588.
  const QByteArray privateExponent = body.mid(12 + 128 + 5 * 64, 128);

  // SIMPLEBLOB: BLOBHEADER, the wrapping algorithm, the key under PKCS #1 v1.5 type 2.
  HCRYPTKEY session = 0;
  ASSERT_TRUE(CryptGenKey(m_prov, CALG_RC4, CRYPT_EXPORTABLE, &session));
  const QByteArray simple = exportBlob(session, pair, SIMPLEBLOB);
  ASSERT_EQ(simple.size(), 12 + 128);
  EXPECT_EQ(simple.left(4), QByteArray::fromHex("01020000"));
  EXPECT_EQ(dwordAt(simple, 4), CALG_RC4);
  EXPECT_EQ(dwordAt(simple, 8), CALG_RSA_KEYX);
  // Undoes the wrapping by hand: raising the wrapped block to the private exponent gives the
  // padded block, independently of the provider's own import.
  const QByteArray padded = modExp(simple.mid(12), privateExponent, modulus);
  EXPECT_EQ(padded.left(2), QByteArray::fromHex("0002"));
  const QByteArray sessionKey = padded.right(16);
  // The zero before the key ends the padding. In the 128-byte block it sits at index 111, so the
  // padding fills indexes 2 to 110.
  EXPECT_EQ(padded[padded.size() - 17], '\0');
  EXPECT_EQ(crypt(session, "session data"), [&] {
    QByteArray expected("session data");
    Rc4 rc4(sessionKey + QByteArray(11, '\0'));
    rc4.apply(reinterpret_cast<std::uint8_t*>(expected.data()),
              static_cast<std::size_t>(expected.size()));
    return expected;
  }());

  // The blobs import again; a wrong export key, or a public key alone, cannot unwrap.
  HCRYPTKEY imported = 0;
  // Wrapped with pair in one context and unwrapped with stored in the other, which works only if
  // the container gave back the private half too.
  ASSERT_TRUE(CryptImportKey(other, dataOf(simple), static_cast<DWORD>(simple.size()), stored, 0,
                             &imported));
  // Each call is final, so both keys start at the beginning of their streams and equal keys must
  // give equal bytes.
  EXPECT_EQ(crypt(imported, "session data"), crypt(session, "session data"));
  HCRYPTKEY publicOnly = 0;
  ASSERT_TRUE(
      CryptImportKey(other, dataOf(pub), static_cast<DWORD>(pub.size()), 0, 0, &publicOnly));
  EXPECT_EQ(exportBlob(publicOnly, 0, PUBLICKEYBLOB), pub);
  HCRYPTKEY refused = 0;
  // The container behind this context does hold the private half, but the key handle passed in
  // decides.
  EXPECT_FALSE(CryptImportKey(other, dataOf(simple), static_cast<DWORD>(simple.size()), publicOnly,
                              0, &refused));
  EXPECT_EQ(GetLastError(), NTE_NO_KEY);
  EXPECT_FALSE(CryptExportKey(publicOnly, exportKey, PRIVATEKEYBLOB, 0, nullptr, &length));
  EXPECT_EQ(GetLastError(), NTE_BAD_KEY_STATE);

  HCRYPTKEY wrongKey = passwordKey("wrong");
  // RC4 carries no check of its own: a wrong key simply yields other bytes, and the import has to
  // notice from their content.
  EXPECT_FALSE(CryptImportKey(other, dataOf(priv), static_cast<DWORD>(priv.size()), wrongKey,
                              CRYPT_EXPORTABLE, &refused));
  EXPECT_EQ(GetLastError(), NTE_BAD_DATA);
  HCRYPTKEY reimported = 0;
  ASSERT_TRUE(CryptImportKey(other, dataOf(priv), static_cast<DWORD>(priv.size()), exportKey,
                             CRYPT_EXPORTABLE, &reimported));
  EXPECT_EQ(exportBlob(reimported, 0, PUBLICKEYBLOB), pub);

  // A key made without CRYPT_EXPORTABLE stays inside.
  HCRYPTKEY fixedSession = 0;
  ASSERT_TRUE(CryptGenKey(m_prov, CALG_RC4, 0, &fixedSession));
  // The missing flag is reported already on the length query, before any key bytes could leave.
  EXPECT_FALSE(CryptExportKey(fixedSession, pair, SIMPLEBLOB, 0, nullptr, &length));
  EXPECT_EQ(GetLastError(), NTE_BAD_KEY_STATE);

  // Handles are owned one by one, so pair and stored are both destroyed although they stand for
  // the same key pair. refused was never filled.
  for (HCRYPTKEY k : {pair, stored, exportKey, session, imported, publicOnly, wrongKey, reimported,
                      fixedSession}) {
    EXPECT_TRUE(CryptDestroyKey(k));
  }
  CryptReleaseContext(other, 0);
}

TEST_F(Provider, SignsWithPkcs1Sha1AndRejectsChangedData) {
  HCRYPTHASH hash = 0;
  ASSERT_TRUE(CryptCreateHash(m_prov, CALG_SHA1, 0, 0, &hash));
  DWORD length = 0;
  // The container is new and has no signature pair yet, so signing fails for lack of a key.
  EXPECT_FALSE(CryptSignHashA(hash, AT_SIGNATURE, "0", 0, nullptr, &length));
  EXPECT_EQ(GetLastError(), NTE_NO_KEY);
  CryptDestroyHash(hash);

  HCRYPTKEY pair = 0;
  // The length sits in the upper 16 bits: 512 bits give a 64-byte signature.
  ASSERT_TRUE(CryptGenKey(m_prov, AT_SIGNATURE, (512u << 16) | CRYPT_EXPORTABLE, &pair));
  EXPECT_EQ(keyParam(pair, KP_KEYLEN), 512u);
  const QByteArray data("signed data", 11);
  const QByteArray sig = signatureOf(data);
  ASSERT_EQ(sig.size(), 64);

  // sig ^ e mod n is the PKCS #1 v1.5 block of the SHA-1 DigestInfo.
  const QByteArray pub = exportBlob(pair, 0, PUBLICKEYBLOB);
  EXPECT_EQ(dwordAt(pub, 4), CALG_RSA_SIGN);
  const QByteArray block = modExp(sig, exponentBytes(dwordAt(pub, 16)), pub.mid(20));
  // 15 bytes of DER prefix naming SHA-1, then the 20-byte digest, 35 in all.
  const QByteArray digestInfo = QByteArray::fromHex("3021300906052b0e03021a05000414") +
                                QCryptographicHash::hash(data, QCryptographicHash::Sha1);
  // The block is 00 01, then 64 - 3 - 35 = 26 bytes of FF, a zero and the DigestInfo: 2 + 26 + 1 +
  // 35 = 64.
  EXPECT_EQ(block,
            QByteArray::fromHex("0001") + QByteArray(64 - 3 - 35, '\xff') + '\0' + digestInfo);

  EXPECT_EQ(verify(data, sig, pair), 0u);
  QByteArray changed = data;
  changed[0] = 'S';
  EXPECT_EQ(verify(changed, sig, pair), NTE_BAD_SIGNATURE);
  QByteArray badSig = sig;
  // Flips a single bit, the smallest possible change.
  badSig[10] = static_cast<char>(badSig[10] ^ 1);
  EXPECT_EQ(verify(data, badSig, pair), NTE_BAD_SIGNATURE);
  // A signature one byte shorter than the modulus is refused as a bad signature, not as a bad
  // length.
  EXPECT_EQ(verify(data, sig.left(63), pair), NTE_BAD_SIGNATURE);

  HCRYPTKEY refused = 0;
  // The length travels in the flags, so a refused size of 500 bits shows up as bad flags.
  EXPECT_FALSE(CryptGenKey(m_prov, AT_SIGNATURE, 500u << 16, &refused));
  EXPECT_EQ(GetLastError(), NTE_BAD_FLAGS);
  CryptDestroyKey(pair);
}

// A big number as little-endian bytes of the given size.
QByteArray littleEndianOf(const BIGNUM* bn, int size) {
  QByteArray out(size, '\0');
  // Returns the size on success and -1 when the number needs more bytes, so a number that does not
  // fit fails the test.
  EXPECT_EQ(BN_bn2lebinpad(bn, reinterpret_cast<unsigned char*>(out.data()), size), size);
  return out;
}

// A 1024-bit modulus 1013 q with q prime, q = 507 mod 1012: a random base of a Miller-Rabin
// round finds the factor 1013 about half the time, which made OpenSSL's key check refuse the
// blob on some imports and take it on others.
QByteArray modulusWithASmallFactor() {
  Bn q(BN_new()), add(BN_new()), rem(BN_new()), n(BN_new());
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), &BN_CTX_free);
  // With q = 507 mod 1012, n - 1 = 1012 q + (q - 1) leaves 506 modulo 1012, half the order of the
  // group modulo 1013. A base raised to n - 1 is then 1 modulo 1013 for half of the bases and -1
  // for the others.
  BN_set_word(add.get(), 1012);
  BN_set_word(rem.get(), 507);
  // A 1014-bit q times 1013 has 1023 or 1024 bits: draw until it has 1024.
  for (int tries = 0; tries < 64; ++tries) {
    EXPECT_EQ(BN_generate_prime_ex(q.get(), 1014, 0, add.get(), rem.get(), nullptr), 1);
    // Multiplies in place: from here on q holds the modulus, and a further round draws a new prime
    // into it.
    EXPECT_EQ(BN_mul_word(q.get(), 1013), 1);
    if (BN_num_bits(q.get()) == 1024) break;
  }
  EXPECT_EQ(BN_num_bits(q.get()), 1024);
  return littleEndianOf(q.get(), 128);
}

// How many of `times` imports of the blob succeed.
int importsTaken(HCRYPTPROV prov, const QByteArray& blob, HCRYPTKEY unwrapKey, int times) {
  // A consistent import yields either 0 or times; a count in between means that the answer varied
  // for the same bytes. Each imported key is destroyed at once so that handles do not pile up.
  int taken = 0;
  for (int i = 0; i < times; ++i) {
    HCRYPTKEY key = 0;
    if (CryptImportKey(prov, dataOf(blob), static_cast<DWORD>(blob.size()), unwrapKey, 0, &key)) {
      ++taken;
      CryptDestroyKey(key);
    }
  }
  return taken;
}

TEST_F(Provider, ImportingABlobGivesTheSameAnswerEveryTime) {
  HCRYPTKEY pair = 0;
  ASSERT_TRUE(CryptGenKey(m_prov, AT_KEYEXCHANGE, CRYPT_EXPORTABLE, &pair));
  const QByteArray pub = exportBlob(pair, 0, PUBLICKEYBLOB);
  // Overwrites as many bytes as it is given, so the blob keeps its size and only the chosen field
  // changes. The offsets are 12 for the bit length, 16 for the exponent and 20 for the modulus.
  const auto withNumber = [&](int offset, const QByteArray& bytes) {
    QByteArray blob = pub;
    blob.replace(offset, static_cast<int>(bytes.size()), bytes);
    return blob;
  };
  QByteArray evenModulus = pub.mid(20);
  // Little-endian, so byte 0 is the lowest and clearing its last bit makes the modulus even.
  evenModulus[0] = static_cast<char>(evenModulus[0] & 0xFE);

  // The blob layout fixes the rest: a modulus with a small factor is a key like any other.
  EXPECT_EQ(importsTaken(m_prov, pub, 0, 100), 100);
  EXPECT_EQ(importsTaken(m_prov, withNumber(20, modulusWithASmallFactor()), 0, 100), 100);
  // The 1016 in the last row describes 127 bytes while 128 follow. exponentBytes serves there just
  // as a writer of 32-bit fields.
  const struct {
    const char* what;
    QByteArray blob;
  } refused[] = {
      {"even modulus", withNumber(20, evenModulus)},
      {"exponent 1", withNumber(16, exponentBytes(1))},
      {"even exponent", withNumber(16, exponentBytes(65536))},
      {"exponent 0", withNumber(16, exponentBytes(0))},
      {"bit length not the modulus's", withNumber(12, exponentBytes(1016))},
  };
  for (const auto& r : refused) EXPECT_EQ(importsTaken(m_prov, r.blob, 0, 20), 0) << r.what;

  // A key pair's numbers must fit together; a changed exponent or coefficient is refused.
  HCRYPTKEY exportKey = passwordKey("pass word");
  const QByteArray priv = exportBlob(pair, exportKey, PRIVATEKEYBLOB);
  // Decrypts the body, flips one bit at the offset and encrypts again under the same key. A
  // negative offset changes nothing, which shows that the rewrapping alone does no harm.
  const auto rewrapped = [&](int offset) {
    QByteArray body = priv.mid(8);
    Rc4 rc4(QCryptographicHash::hash("pass word", QCryptographicHash::Sha1).left(16) +
            QByteArray(11, '\0'));
    rc4.apply(reinterpret_cast<std::uint8_t*>(body.data()), static_cast<std::size_t>(body.size()));
    if (offset >= 0) body[offset] = static_cast<char>(body[offset] ^ 0x02);
    // A second Rc4 is needed because the first has moved along its stream; encryption has to start
    // at the beginning again.
    Rc4 again(QCryptographicHash::hash("pass word", QCryptographicHash::Sha1).left(16) +
              QByteArray(11, '\0'));
    again.apply(reinterpret_cast<std::uint8_t*>(body.data()),
                static_cast<std::size_t>(body.size()));
    return priv.left(8) + body;
  };
  EXPECT_EQ(importsTaken(m_prov, rewrapped(-1), exportKey, 20), 20);
  const int kPrimes = 12 + 128;
  // The steps of 64 reach each private number once: the primes at 140 and 204, the exponents at
  // 268 and 332, the coefficient at 396 and the private exponent at 460.
  for (int offset :
       {kPrimes, kPrimes + 64, kPrimes + 128, kPrimes + 192, kPrimes + 256, kPrimes + 320})
    EXPECT_EQ(importsTaken(m_prov, rewrapped(offset), exportKey, 20), 0) << offset;

  CryptDestroyKey(exportKey);
  CryptDestroyKey(pair);
}

// A plain TEST because the fixture would create a named container. The pair can be fetched again
// through the same context, yet the folder stays empty.
TEST(ProviderVerifyContext, KeepsKeyPairsInMemoryOnly) {
  QTemporaryDir keys;
  setKeyContainerFolder(keys.path());
  HCRYPTPROV prov = 0;
  ASSERT_TRUE(CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  HCRYPTKEY pair = 0;
  EXPECT_FALSE(CryptGetUserKey(prov, AT_SIGNATURE, &pair));
  EXPECT_EQ(GetLastError(), NTE_NO_KEY);
  ASSERT_TRUE(CryptGenKey(prov, AT_SIGNATURE, 512u << 16, &pair));
  HCRYPTKEY again = 0;
  EXPECT_TRUE(CryptGetUserKey(prov, AT_SIGNATURE, &again));
  EXPECT_TRUE(QDir(keys.path()).isEmpty());
  CryptDestroyKey(pair);
  CryptDestroyKey(again);
  CryptReleaseContext(prov, 0);
  // Resets the shared setting before keys goes out of scope and deletes the folder.
  setKeyContainerFolder(QString());
}

}  // namespace
