// The CryptoAPI-style provider: handle tables and the calls.
#include "platform/crypto/crypto_api.h"

#include <QCryptographicHash>

#include <openssl/rand.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/crypto/key_blobs.h"
#include "platform/crypto/key_container_store.h"
#include "platform/crypto/rc4.h"
#include "platform/crypto/rsa_key.h"
#include "platform/crypto/secure_wipe.h"

namespace cryptoapi {
namespace {

// Kept per thread, so a failing call in one thread does not disturb the code another thread is
// about to read. The calls here do not clear it on success, so it says something about a call just
// after that call returned false.
thread_local DWORD t_lastError = 0;

// Returning false lets a guard be written as "return fail(code)", and "ok || fail(code)" records
// the code just when ok is false.
bool fail(DWORD code) {
  t_lastError = code;
  return false;
}

// Shared between the handle table and the keys and hashes made from the context. Releasing the
// context handle drops the table's reference, and the state lives on until the last such key or
// hash is gone.
struct ProviderState {
  QByteArray container;
  bool verifyContext = false;
  std::map<DWORD, keystore::StoredKey> memoryKeys;  // key pairs of a verify context
};
using ProviderPtr = std::shared_ptr<ProviderState>;

// Holds either kind of key: rsa stays null for an RC4 key, and the RC4 fields stay empty for an
// RSA key. isRc4() goes by the algorithm and isRsa() by the pointer, so code that uses rsa must
// check isRsa() first.
struct KeyObject {
  ALG_ID alg = 0;
  bool exportable = false;
  ProviderPtr provider;
  // RC4
  QByteArray rc4Key;
  // Fixed when the key is made: kRc4SaltLength, or 0 with CRYPT_NO_SALT. The salt array keeps this
  // size, and CryptSetKeyParam refuses to set a salt when it is 0.
  DWORD saltLength = 0;
  QByteArray salt;
  // The stream in progress between cipher calls. Null means that the next call starts from a fresh
  // key schedule.
  std::unique_ptr<Rc4> stream;
  // RSA
  std::shared_ptr<const RsaKey> rsa;

  ~KeyObject() {
    secureWipe(rc4Key);
    secureWipe(salt);
  }
  bool isRc4() const { return alg == CALG_RC4; }
  bool isRsa() const { return rsa != nullptr; }
  // The salt is not counted: a key of 16 bytes reports 128 bits although 27 bytes go into its
  // schedule.
  DWORD bits() const { return isRsa() ? rsa->bits() : static_cast<DWORD>(rc4Key.size()) * 8; }
  // A key stream from the start: the key bytes, then the salt.
  std::unique_ptr<Rc4> freshStream() const {
    // With the default sizes this joins 16 key bytes and 11 salt bytes. The result is independent
    // of the stream member, so wrapping or unwrapping a private key blob does not move the
    // position of a running encryption. The joined copy holds key material and is wiped before
    // returning.
    QByteArray schedule = rc4Key + salt;
    auto rc4 = std::make_unique<Rc4>(schedule);
    secureWipe(schedule);
    return rc4;
  }
};
using KeyPtr = std::shared_ptr<KeyObject>;

// A hash is open until result() is first called and closed from then on. CryptHashData adds data
// to an open hash and refuses a closed one.
struct HashObject {
  ALG_ID alg = CALG_SHA1;
  ProviderPtr provider;
  QCryptographicHash hash{QCryptographicHash::Sha1};
  bool finished = false;
  QByteArray value;

  // The first call finalises the hash and keeps the value, and later calls return the same bytes.
  // This lets one hash be read, signed and verified in turn, but no more data can be added after
  // the first of these.
  const QByteArray& result() {
    if (!finished) {
      value = hash.result();
      finished = true;
    }
    return value;
  }
};
using HashPtr = std::shared_ptr<HashObject>;

// All handles of the process, behind one lock: every call holds it for its whole run.
struct Handles {
  // A std::mutex cannot be locked twice by the same thread, so the helpers in this namespace count
  // on the caller holding it and must not lock it or call one of the public Crypt functions.
  std::mutex mutex;
  DWORD next = 0;
  std::unordered_map<DWORD, ProviderPtr> providers;
  std::unordered_map<DWORD, KeyPtr> keys;
  std::unordered_map<DWORD, HashPtr> hashes;

  // The three tables share one range of numbers, so a live key handle can never also be a live
  // hash or context handle. After 0xFFFFFFFF the counter wraps to 0, which is skipped, as are
  // numbers still in use. The number is not reserved here: the caller must insert it before giving
  // up the lock.
  DWORD newHandle() {
    do {
      ++next;
    } while (next == 0 || providers.count(next) || keys.count(next) || hashes.count(next));
    return next;
  }
  // Gives null for an unknown handle, for 0 and for a handle of another kind. The returned shared
  // pointer keeps the object alive for the caller even if its table entry goes.
  template <class Map>
  typename Map::mapped_type find(Map& map, DWORD handle) {
    auto it = map.find(handle);
    return it == map.end() ? nullptr : it->second;
  }
  DWORD addKey(KeyPtr key) {
    const DWORD h = newHandle();
    keys.emplace(h, std::move(key));
    return h;
  }
};

Handles& handles() {
  static Handles table;
  return table;
}

// The flags accepted in the low 16 bits when a key is made. The upper 16 bits may carry a key
// length, which CryptDeriveKey and CryptGenKey check separately.
constexpr DWORD kKeyFlagMask = CRYPT_EXPORTABLE | CRYPT_NO_SALT;
// CryptAcquireContextA removes this bit before it compares the flags, so passing it changes
// nothing.
constexpr DWORD kSilent = 0x40;

bool validKeySpec(DWORD keySpec) { return keySpec == AT_KEYEXCHANGE || keySpec == AT_SIGNATURE; }
// Anything other than AT_KEYEXCHANGE becomes the signing algorithm, so the value must have been
// validated before. specOfAlg() has the same precondition in the other direction.
ALG_ID algOfSpec(DWORD keySpec) {
  return keySpec == AT_KEYEXCHANGE ? CALG_RSA_KEYX : CALG_RSA_SIGN;
}
DWORD specOfAlg(ALG_ID alg) { return alg == CALG_RSA_KEYX ? AT_KEYEXCHANGE : AT_SIGNATURE; }

// Copies a parameter value out under the usual length protocol.
bool copyOut(const QByteArray& value, BYTE* pbData, DWORD* pdwDataLen) {
  if (!pdwDataLen) return fail(ERROR_INVALID_PARAMETER);
  const auto size = static_cast<DWORD>(value.size());
  // A null buffer is a length query and succeeds whatever length came in.
  if (!pbData) {
    *pdwDataLen = size;
    return true;
  }
  // The caller's buffer stays untouched here, and the needed length is reported so that the call
  // can be repeated. For a 4-byte parameter and a length of 2, the length becomes 4 and the call
  // fails with ERROR_MORE_DATA.
  if (*pdwDataLen < size) {
    *pdwDataLen = size;
    return fail(ERROR_MORE_DATA);
  }
  // An empty value, such as the salt of a key made with CRYPT_NO_SALT, succeeds with length 0 and
  // copies nothing.
  if (size > 0) std::memcpy(pbData, value.constData(), size);
  *pdwDataLen = size;
  return true;
}

QByteArray dwordBytes(DWORD value) {
  QByteArray out;
  keyblobs::appendUint32(out, value);
  return out;
}

// Meant for results already known not to be Ok, since Ok would fall into the default and come back
// as NTE_FAIL.
DWORD failureOf(keystore::Result r) {
  switch (r) {
    case keystore::Result::Missing:
      return NTE_BAD_KEYSET;
    case keystore::Result::Exists:
      return NTE_EXISTS;
    case keystore::Result::BadName:
      return NTE_BAD_KEYSET_PARAM;
    default:
      return NTE_FAIL;
  }
}

// Does not check the key length, which its callers hold to 5 to 16 bytes. The key has no handle
// until addKey() registers it.
KeyPtr newRc4Key(const ProviderPtr& provider, QByteArray keyBytes, DWORD flags) {
  auto key = std::make_shared<KeyObject>();
  key->alg = CALG_RC4;
  key->provider = provider;
  key->exportable = (flags & CRYPT_EXPORTABLE) != 0;
  key->rc4Key = std::move(keyBytes);
  key->saltLength = (flags & CRYPT_NO_SALT) ? 0 : kRc4SaltLength;
  // The zero bytes do enter the key schedule, so the same key bytes give a different stream with
  // this default salt than with CRYPT_NO_SALT.
  key->salt = QByteArray(static_cast<qsizetype>(key->saltLength), '\0');
  return key;
}

KeyPtr newRsaKey(const ProviderPtr& provider, ALG_ID alg, std::shared_ptr<const RsaKey> rsa,
                 bool exportable) {
  auto key = std::make_shared<KeyObject>();
  key->alg = alg;
  key->provider = provider;
  key->exportable = exportable;
  key->rsa = std::move(rsa);
  return key;
}

// Stores a key pair as the context's pair of that kind.
bool storeKeyPair(ProviderState& provider, DWORD keySpec, const std::shared_ptr<const RsaKey>& rsa,
                  bool exportable) {
  if (provider.verifyContext) {
    provider.memoryKeys[keySpec] = keystore::StoredKey{rsa, exportable};
    return true;
  }
  const keystore::Result r = keystore::saveKeyPair(provider.container, keySpec, *rsa, exportable);
  return r == keystore::Result::Ok || fail(failureOf(r));
}

// The context's key pair of that kind; fails with NTE_NO_KEY when there is none.
bool loadKeyPair(ProviderState& provider, DWORD keySpec, keystore::StoredKey& out) {
  if (provider.verifyContext) {
    auto it = provider.memoryKeys.find(keySpec);
    if (it == provider.memoryKeys.end()) return fail(NTE_NO_KEY);
    out = it->second;
    return true;
  }
  const keystore::Result r = keystore::loadKeyPair(provider.container, keySpec, out);
  // A missing pair is reported as NTE_NO_KEY here, whereas failureOf() would turn the same result
  // into NTE_BAD_KEYSET, which speaks of the container.
  if (r == keystore::Result::Missing) return fail(NTE_NO_KEY);
  return r == keystore::Result::Ok || fail(failureOf(r));
}

// RC4 in place, carrying the key's stream on unless the call is final.
void applyStream(KeyObject& key, bool final, BYTE* data, DWORD length) {
  // The stream is made on first use and its position is then kept, so 10 bytes followed by 5 give
  // the same output as one call with 15. Encryption and decryption share this one position: data
  // encrypted without Final cannot be decrypted through the same handle until the stream has been
  // restarted.
  if (!key.stream) key.stream = key.freshStream();
  key.stream->apply(data, length);
  if (final) key.stream.reset();
}

// Length of a PUBLICKEYBLOB or PRIVATEKEYBLOB of an RSA key.
DWORD rsaBlobSize(const RsaKey& rsa, DWORD blobType) {
  const int k = rsa.modulusBytes();
  const int h = rsaPrimeBytes(rsa.bits());
  // For a 1024-bit key k is 128 and h is 64, so the numbers take 128 bytes in a public blob and 2
  // * 128 + 5 * 64 = 576 in a private one. CryptExportKey uses this size to answer length queries
  // before it builds a blob.
  const int numbers = blobType == PUBLICKEYBLOB ? k : 2 * k + 5 * h;
  return static_cast<DWORD>(keyblobs::kHeaderSize + keyblobs::kRsaPubKeySize + numbers);
}

}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

QString keyContainerFolder() { return keystore::folder(); }
void setKeyContainerFolder(const QString& folder) { keystore::setFolder(folder); }

bool CryptAcquireContextA(HCRYPTPROV* phProv, const char* szContainer, const char* szProvider,
                          DWORD dwProvType, DWORD dwFlags) {
  if (!phProv) return fail(ERROR_INVALID_PARAMETER);
  *phProv = 0;
  // The name is compared without regard to case, and a null name selects this provider too.
  if (szProvider && qstricmp(szProvider, MS_ENHANCED_PROV_A) != 0) {
    return fail(NTE_KEYSET_NOT_DEF);
  }
  if (dwProvType != PROV_RSA_FULL) {
    return fail(szProvider ? NTE_PROV_TYPE_NO_MATCH : NTE_BAD_PROV_TYPE);
  }
  // The rest is compared for equality, not bit by bit, so a combination such as CRYPT_NEWKEYSET
  // with CRYPT_VERIFYCONTEXT ends in NTE_BAD_FLAGS.
  const DWORD action = dwFlags & ~kSilent;
  const QByteArray container = szContainer ? QByteArray(szContainer) : QByteArray();
  auto provider = std::make_shared<ProviderState>();
  provider->container = container;

  std::lock_guard lock(handles().mutex);
  keystore::Result r = keystore::Result::Ok;
  if (action == CRYPT_VERIFYCONTEXT) {
    if (!container.isEmpty()) return fail(NTE_BAD_FLAGS);
    provider->verifyContext = true;
  } else if (action == CRYPT_DELETEKEYSET) {
    // Deleting opens no context: the call returns here and the output handle stays 0 even on
    // success.
    r = keystore::deleteContainer(container);
    return r == keystore::Result::Ok || fail(failureOf(r));
  } else if (action == CRYPT_NEWKEYSET) {
    r = keystore::createContainer(container);
  } else if (action == 0) {
    r = keystore::openContainer(container);
  } else {
    return fail(NTE_BAD_FLAGS);
  }
  if (r != keystore::Result::Ok) return fail(failureOf(r));
  const DWORD h = handles().newHandle();
  handles().providers.emplace(h, std::move(provider));
  *phProv = h;
  return true;
}

bool CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags) {
  std::lock_guard lock(handles().mutex);
  if (!handles().providers.count(hProv)) return fail(NTE_BAD_UID);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  // Keys and hashes made from this context keep their own reference to its state, so their handles
  // go on working and must be destroyed separately.
  handles().providers.erase(hProv);
  return true;
}

bool CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer) {
  std::lock_guard lock(handles().mutex);
  if (!handles().providers.count(hProv)) return fail(NTE_BAD_UID);
  // Comes before the buffer check, so a null buffer is accepted when no bytes are asked for.
  if (dwLen == 0) return true;
  if (!pbBuffer) return fail(ERROR_INVALID_PARAMETER);
  // RAND_bytes takes its length as an int, while a DWORD can be about twice as large. A request
  // for 4294967295 bytes is split into 2147483647, 2147483647 and 1. If a later part fails, the
  // earlier ones have already been written.
  constexpr DWORD kChunk = std::numeric_limits<int>::max();
  for (DWORD done = 0; done < dwLen;) {
    const DWORD n = std::min(kChunk, dwLen - done);
    if (RAND_bytes(pbBuffer + done, static_cast<int>(n)) != 1) return fail(NTE_FAIL);
    done += n;
  }
  return true;
}

bool CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags,
                     HCRYPTHASH* phHash) {
  if (!phHash) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(handles().mutex);
  ProviderPtr provider = handles().find(handles().providers, hProv);
  if (!provider) return fail(NTE_BAD_UID);
  if (Algid != CALG_SHA1) return fail(NTE_BAD_ALGID);
  if (hKey != 0) return fail(NTE_BAD_KEY);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  auto hash = std::make_shared<HashObject>();
  hash->provider = provider;
  const DWORD h = handles().newHandle();
  handles().hashes.emplace(h, std::move(hash));
  *phHash = h;
  return true;
}

bool CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags) {
  std::lock_guard lock(handles().mutex);
  HashPtr hash = handles().find(handles().hashes, hHash);
  if (!hash) return fail(NTE_BAD_HASH);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  if (hash->finished) return fail(NTE_BAD_HASH_STATE);
  if (dwDataLen > 0 && !pbData) return fail(ERROR_INVALID_PARAMETER);
  hash->hash.addData(QByteArrayView(reinterpret_cast<const char*>(pbData), dwDataLen));
  return true;
}

bool CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen,
                       DWORD dwFlags) {
  std::lock_guard lock(handles().mutex);
  HashPtr hash = handles().find(handles().hashes, hHash);
  if (!hash) return fail(NTE_BAD_HASH);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  switch (dwParam) {
    case HP_ALGID:
      return copyOut(dwordBytes(hash->alg), pbData, pdwDataLen);
    case HP_HASHSIZE:
      return copyOut(dwordBytes(20), pbData, pdwDataLen);
    case HP_HASHVAL:
      // A length query must not close the hash, so it is answered with 20 placeholder bytes, the
      // size of a SHA-1 value. With a buffer given, result() runs before copyOut() looks at the
      // length, so even a call that fails with ERROR_MORE_DATA closes the hash.
      return copyOut(pbData ? hash->result() : QByteArray(20, '\0'), pbData, pdwDataLen);
    default:
      return fail(NTE_BAD_TYPE);
  }
}

bool CryptDestroyHash(HCRYPTHASH hHash) {
  std::lock_guard lock(handles().mutex);
  return handles().hashes.erase(hHash) > 0 || fail(NTE_BAD_HASH);
}

bool CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags,
                    HCRYPTKEY* phKey) {
  if (!phKey) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(handles().mutex);
  ProviderPtr provider = handles().find(handles().providers, hProv);
  if (!provider) return fail(NTE_BAD_UID);
  HashPtr hash = handles().find(handles().hashes, hBaseData);
  if (!hash) return fail(NTE_BAD_HASH);
  if (Algid != CALG_RC4) return fail(NTE_BAD_ALGID);
  // For dwFlags 0x00280001 the upper half is 0x28, so the key has 40 bits, made of the first 5
  // bytes of the hash value, and the low bit makes it exportable. The limit of 128 bits needs 16
  // bytes, which the 20 of SHA-1 cover.
  const DWORD bits = (dwFlags >> 16) == 0 ? kRc4DefaultBits : (dwFlags >> 16);
  if ((dwFlags & 0xFFFF & ~kKeyFlagMask) != 0 || bits < 40 || bits > 128 || bits % 8 != 0) {
    return fail(NTE_BAD_FLAGS);
  }
  // Taking the value closes the hash to further data. The arguments have been checked by now, so a
  // rejected call leaves the hash open.
  QByteArray keyBytes = hash->result().left(static_cast<qsizetype>(bits / 8));
  *phKey = handles().addKey(newRc4Key(provider, std::move(keyBytes), dwFlags));
  return true;
}

bool CryptGenKey(HCRYPTPROV hProv, ALG_ID Algid, DWORD dwFlags, HCRYPTKEY* phKey) {
  if (!phKey) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(handles().mutex);
  ProviderPtr provider = handles().find(handles().providers, hProv);
  if (!provider) return fail(NTE_BAD_UID);
  if ((dwFlags & 0xFFFF & ~kKeyFlagMask) != 0) return fail(NTE_BAD_FLAGS);
  const bool exportable = (dwFlags & CRYPT_EXPORTABLE) != 0;
  const DWORD requested = dwFlags >> 16;

  if (Algid == CALG_RC4) {
    const DWORD bits = requested == 0 ? kRc4DefaultBits : requested;
    if (bits < 40 || bits > 128 || bits % 8 != 0) return fail(NTE_BAD_FLAGS);
    QByteArray keyBytes(static_cast<qsizetype>(bits / 8), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(keyBytes.data()),
                   static_cast<int>(keyBytes.size())) != 1) {
      return fail(NTE_FAIL);
    }
    *phKey = handles().addKey(newRc4Key(provider, std::move(keyBytes), dwFlags));
    return true;
  }

  // Either naming is accepted for a key pair, the AT_ value or the CALG_ value. Zero is neither
  // key kind, so it can mark an unknown algorithm.
  DWORD keySpec = 0;
  if (Algid == AT_KEYEXCHANGE || Algid == CALG_RSA_KEYX) keySpec = AT_KEYEXCHANGE;
  if (Algid == AT_SIGNATURE || Algid == CALG_RSA_SIGN) keySpec = AT_SIGNATURE;
  if (keySpec == 0) return fail(NTE_BAD_ALGID);
  const DWORD bits = requested == 0 ? kRsaDefaultBits : requested;
  if (bits < RsaKey::kMinBits || bits > RsaKey::kMaxBits || bits % 8 != 0) {
    return fail(NTE_BAD_FLAGS);
  }
  // Runs with the handle lock held, so calls from other threads that need the lock wait until the
  // pair is generated.
  std::shared_ptr<const RsaKey> rsa = RsaKey::generate(bits);
  if (!rsa) return fail(NTE_FAIL);
  // Stored before a handle is given out, so a failed save leaves the caller without a handle to a
  // pair that its context does not hold.
  if (!storeKeyPair(*provider, keySpec, rsa, exportable)) return false;
  *phKey = handles().addKey(newRsaKey(provider, algOfSpec(keySpec), rsa, exportable));
  return true;
}

bool CryptGetUserKey(HCRYPTPROV hProv, DWORD dwKeySpec, HCRYPTKEY* phUserKey) {
  if (!phUserKey) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(handles().mutex);
  ProviderPtr provider = handles().find(handles().providers, hProv);
  if (!provider) return fail(NTE_BAD_UID);
  if (!validKeySpec(dwKeySpec)) return fail(NTE_BAD_KEY);
  keystore::StoredKey stored;
  // Each successful call makes a new key object with a handle of its own, to be destroyed
  // separately. Whether it may be exported comes from the stored pair, not from the caller.
  if (!loadKeyPair(*provider, dwKeySpec, stored)) return false;
  *phUserKey =
      handles().addKey(newRsaKey(provider, algOfSpec(dwKeySpec), stored.key, stored.exportable));
  return true;
}

bool CryptDestroyKey(HCRYPTKEY hKey) {
  std::lock_guard lock(handles().mutex);
  // Removes the handle, not the key pair: one stored in a context can be fetched again with
  // CryptGetUserKey.
  return handles().keys.erase(hKey) > 0 || fail(NTE_BAD_KEY);
}

bool CryptGetKeyParam(HCRYPTKEY hKey, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen,
                      DWORD dwFlags) {
  std::lock_guard lock(handles().mutex);
  KeyPtr key = handles().find(handles().keys, hKey);
  if (!key) return fail(NTE_BAD_KEY);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  switch (dwParam) {
    case KP_SALT:
      if (!key->isRc4()) return fail(NTE_BAD_TYPE);
      return copyOut(key->salt, pbData, pdwDataLen);
    case KP_ALGID:
      return copyOut(dwordBytes(key->alg), pbData, pdwDataLen);
    case KP_KEYLEN:
      return copyOut(dwordBytes(key->bits()), pbData, pdwDataLen);
    case KP_BLOCKLEN:
      // RC4 is a stream cipher and has no block, hence 0. For RSA the block is as long as the
      // modulus.
      return copyOut(dwordBytes(key->isRsa() ? key->bits() : 0), pbData, pdwDataLen);
    default:
      return fail(NTE_BAD_TYPE);
  }
}

bool CryptSetKeyParam(HCRYPTKEY hKey, DWORD dwParam, const BYTE* pbData, DWORD dwDataLen,
                      DWORD dwFlags) {
  std::lock_guard lock(handles().mutex);
  KeyPtr key = handles().find(handles().keys, hKey);
  if (!key) return fail(NTE_BAD_KEY);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  if (dwParam != KP_SALT || !key->isRc4() || key->saltLength == 0) return fail(NTE_BAD_TYPE);
  if (!pbData) return fail(ERROR_INVALID_PARAMETER);
  if (dwDataLen < key->saltLength) return fail(NTE_BAD_LEN);
  key->salt =
      QByteArray(reinterpret_cast<const char*>(pbData), static_cast<qsizetype>(key->saltLength));
  // A running stream was scheduled from the old salt. Without the reset the new salt would have no
  // effect until that stream ended.
  key->stream.reset();
  return true;
}

bool CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, bool Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen, DWORD dwBufLen) {
  std::lock_guard lock(handles().mutex);
  KeyPtr key = handles().find(handles().keys, hKey);
  if (!key) return fail(NTE_BAD_KEY);
  if (hHash != 0) return fail(NTE_BAD_HASH);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  if (!key->isRc4()) return fail(NTE_BAD_ALGID);
  if (!pdwDataLen) return fail(ERROR_INVALID_PARAMETER);
  // The length is left as it came in, and the key stream does not move.
  if (!pbData) return true;  // the cipher text is as long as the plain text
  if (*pdwDataLen > dwBufLen) return fail(ERROR_MORE_DATA);
  applyStream(*key, Final, pbData, *pdwDataLen);
  return true;
}

bool CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, bool Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen) {
  std::lock_guard lock(handles().mutex);
  KeyPtr key = handles().find(handles().keys, hKey);
  if (!key) return fail(NTE_BAD_KEY);
  if (hHash != 0) return fail(NTE_BAD_HASH);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  if (!key->isRc4()) return fail(NTE_BAD_ALGID);
  if (!pdwDataLen || (!pbData && *pdwDataLen > 0)) return fail(ERROR_INVALID_PARAMETER);
  // Skipped for empty input, where the buffer may be null. The reset after it still runs, so a
  // final call with no data ends the stream.
  if (*pdwDataLen > 0) applyStream(*key, Final, pbData, *pdwDataLen);
  if (Final) key->stream.reset();
  return true;
}

bool CryptExportKey(HCRYPTKEY hKey, HCRYPTKEY hExpKey, DWORD dwBlobType, DWORD dwFlags,
                    BYTE* pbData, DWORD* pdwDataLen) {
  if (!pdwDataLen) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(handles().mutex);
  KeyPtr key = handles().find(handles().keys, hKey);
  if (!key) return fail(NTE_BAD_KEY);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  // A handle of 0 means no export key, while a nonzero handle that is not found is an error and
  // never falls back to exporting without one.
  KeyPtr expKey = hExpKey ? handles().find(handles().keys, hExpKey) : nullptr;
  if (hExpKey && !expKey) return fail(NTE_BAD_KEY);

  DWORD size = 0;
  switch (dwBlobType) {
    case PUBLICKEYBLOB:
      if (!key->isRsa() || expKey) return fail(NTE_BAD_KEY);
      size = rsaBlobSize(*key->rsa, dwBlobType);
      break;
    case PRIVATEKEYBLOB:
      if (!key->isRsa()) return fail(NTE_BAD_KEY);
      // Private keys leave the provider only exportable and encrypted.
      if (!key->rsa->hasPrivate() || !key->exportable || !expKey) return fail(NTE_BAD_KEY_STATE);
      if (!expKey->isRc4()) return fail(NTE_BAD_KEY);
      size = rsaBlobSize(*key->rsa, dwBlobType);
      break;
    case SIMPLEBLOB:
      if (!key->isRc4() || !expKey || !expKey->isRsa()) return fail(NTE_BAD_KEY);
      if (!key->exportable) return fail(NTE_BAD_KEY_STATE);
      // Wrapping with a 1024-bit RSA key gives 8 + 4 + 128 = 140 bytes, whatever the length of the
      // RC4 key.
      size = static_cast<DWORD>(keyblobs::kHeaderSize + 4 + expKey->rsa->modulusBytes());
      break;
    default:
      return fail(NTE_BAD_TYPE);
  }
  // Placed after the switch so that a length query goes through the same checks of key kind and
  // exportability as a real export.
  if (!pbData) {
    *pdwDataLen = size;
    return true;
  }
  if (*pdwDataLen < size) {
    *pdwDataLen = size;
    return fail(ERROR_MORE_DATA);
  }

  QByteArray blob;
  if (dwBlobType == SIMPLEBLOB) {
    std::optional<QByteArray> wrapped = expKey->rsa->encrypt(key->rc4Key);
    if (!wrapped) return fail(NTE_FAIL);
    blob = keyblobs::simpleBlob(CALG_RC4, expKey->alg, keyblobs::reversed(*wrapped));
  } else {
    std::optional<RsaComponents> numbers = key->rsa->components();
    if (!numbers) return fail(NTE_FAIL);
    if (dwBlobType == PUBLICKEYBLOB) {
      blob = keyblobs::publicKeyBlob(key->alg, *numbers);
    } else {
      QByteArray body = keyblobs::privateKeyBody(*numbers);
      // Encrypts the body in place from the start of the export key's stream. The header is added
      // afterwards and stays readable, since an importer needs it to learn the type and algorithm.
      expKey->freshStream()->apply(reinterpret_cast<BYTE*>(body.data()),
                                   static_cast<std::size_t>(body.size()));
      blob = keyblobs::header(PRIVATEKEYBLOB, key->alg) + body;
      numbers->wipe();
    }
  }
  // The caller's buffer was checked against the predicted size, so a blob of another length must
  // not reach the copy below.
  if (static_cast<DWORD>(blob.size()) != size) return fail(NTE_FAIL);
  std::memcpy(pbData, blob.constData(), size);
  *pdwDataLen = size;
  return true;
}

bool CryptImportKey(HCRYPTPROV hProv, const BYTE* pbData, DWORD dwDataLen, HCRYPTKEY hPubKey,
                    DWORD dwFlags, HCRYPTKEY* phKey) {
  if (!phKey || (!pbData && dwDataLen > 0)) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(handles().mutex);
  ProviderPtr provider = handles().find(handles().providers, hProv);
  if (!provider) return fail(NTE_BAD_UID);
  // Unlike in CryptGenKey, the whole value is checked: the key length comes from the blob, so a
  // length in the upper 16 bits is refused.
  if ((dwFlags & ~kKeyFlagMask) != 0) return fail(NTE_BAD_FLAGS);
  const bool exportable = (dwFlags & CRYPT_EXPORTABLE) != 0;
  const QByteArray blob(reinterpret_cast<const char*>(pbData), static_cast<qsizetype>(dwDataLen));
  const std::optional<keyblobs::BlobHeader> header = keyblobs::readHeader(blob);
  if (!header) return fail(NTE_BAD_DATA);
  if (header->version != CUR_BLOB_VERSION) return fail(NTE_BAD_VER);
  KeyPtr unwrapKey = hPubKey ? handles().find(handles().keys, hPubKey) : nullptr;
  if (hPubKey && !unwrapKey) return fail(NTE_BAD_KEY);
  const bool rsaAlg = header->keyAlg == CALG_RSA_KEYX || header->keyAlg == CALG_RSA_SIGN;

  switch (header->type) {
    case PUBLICKEYBLOB: {
      if (!rsaAlg) return fail(NTE_BAD_ALGID);
      std::optional<RsaComponents> numbers =
          keyblobs::readRsaBody(blob.mid(keyblobs::kHeaderSize), false);
      // A public key just gets a handle. It is not stored in the context, so CryptGetUserKey will
      // not return it.
      std::shared_ptr<const RsaKey> rsa = numbers ? RsaKey::fromComponents(*numbers) : nullptr;
      if (!rsa) return fail(NTE_BAD_DATA);
      *phKey = handles().addKey(newRsaKey(provider, header->keyAlg, rsa, exportable));
      return true;
    }
    case PRIVATEKEYBLOB: {
      if (!rsaAlg) return fail(NTE_BAD_ALGID);
      QByteArray body = blob.mid(keyblobs::kHeaderSize);
      if (unwrapKey) {
        if (!unwrapKey->isRc4()) return fail(NTE_BAD_KEY);
        // RC4 undoes itself when applied again from the same position, so a fresh stream matches
        // the one CryptExportKey used. The unwrapping key must have the same key bytes and salt as
        // the export key. Without an unwrapping key the body is read as it stands.
        unwrapKey->freshStream()->apply(reinterpret_cast<BYTE*>(body.data()),
                                        static_cast<std::size_t>(body.size()));
      }
      std::optional<RsaComponents> numbers = keyblobs::readRsaBody(body, true);
      // Wiped before the result is examined, so the plain private key does not stay in this buffer
      // when the import fails. The components are wiped below for the same reason.
      secureWipe(body);
      std::shared_ptr<const RsaKey> rsa = numbers ? RsaKey::fromComponents(*numbers) : nullptr;
      if (numbers) numbers->wipe();
      if (!rsa) return fail(NTE_BAD_DATA);
      if (!storeKeyPair(*provider, specOfAlg(header->keyAlg), rsa, exportable)) return false;
      *phKey = handles().addKey(newRsaKey(provider, header->keyAlg, rsa, exportable));
      return true;
    }
    case SIMPLEBLOB: {
      if (header->keyAlg != CALG_RC4) return fail(NTE_BAD_ALGID);
      if (!unwrapKey || !unwrapKey->isRsa()) return fail(NTE_BAD_KEY);
      if (!unwrapKey->rsa->hasPrivate()) return fail(NTE_NO_KEY);
      std::optional<keyblobs::SimpleBlobParts> parts = keyblobs::readSimpleBlob(blob);
      if (!parts || parts->wrapped.size() != unwrapKey->rsa->modulusBytes()) {
        return fail(NTE_BAD_DATA);
      }
      std::optional<QByteArray> keyBytes =
          unwrapKey->rsa->decrypt(keyblobs::reversed(parts->wrapped));
      // Keeps imported keys within 5 to 16 bytes, the same 40 to 128 bits that CryptGenKey allows.
      // The new key starts with the default salt, so a salt set on the exported key must be set
      // again here.
      if (!keyBytes || keyBytes->size() < 5 || keyBytes->size() > 16) {
        if (keyBytes) secureWipe(*keyBytes);
        return fail(NTE_BAD_DATA);
      }
      *phKey = handles().addKey(newRc4Key(provider, std::move(*keyBytes), dwFlags));
      return true;
    }
    default:
      return fail(NTE_BAD_TYPE);
  }
}

bool CryptSignHashA(HCRYPTHASH hHash, DWORD dwKeySpec, const char* /*szDescription*/, DWORD dwFlags,
                    BYTE* pbSignature, DWORD* pdwSigLen) {
  if (!pdwSigLen) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(handles().mutex);
  HashPtr hash = handles().find(handles().hashes, hHash);
  if (!hash) return fail(NTE_BAD_HASH);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  if (!validKeySpec(dwKeySpec)) return fail(NTE_BAD_KEY);
  keystore::StoredKey stored;
  // The pair comes from the context in which the hash was created, which works even after that
  // context's handle has been released.
  if (!loadKeyPair(*hash->provider, dwKeySpec, stored)) return false;
  const auto size = static_cast<DWORD>(stored.key->modulusBytes());
  // Answered before the hash value is taken, so more data can still be added after a length query.
  if (!pbSignature) {
    *pdwSigLen = size;
    return true;
  }
  if (*pdwSigLen < size) {
    *pdwSigLen = size;
    return fail(ERROR_MORE_DATA);
  }
  std::optional<QByteArray> signature = stored.key->signSha1(hash->result());
  if (!signature || static_cast<DWORD>(signature->size()) != size) return fail(NTE_FAIL);
  const QByteArray little = keyblobs::reversed(*signature);
  std::memcpy(pbSignature, little.constData(), size);
  *pdwSigLen = size;
  return true;
}

bool CryptVerifySignatureA(HCRYPTHASH hHash, const BYTE* pbSignature, DWORD dwSigLen,
                           HCRYPTKEY hPubKey, const char* /*szDescription*/, DWORD dwFlags) {
  std::lock_guard lock(handles().mutex);
  HashPtr hash = handles().find(handles().hashes, hHash);
  if (!hash) return fail(NTE_BAD_HASH);
  KeyPtr key = handles().find(handles().keys, hPubKey);
  if (!key || !key->isRsa()) return fail(NTE_BAD_KEY);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  if (!pbSignature && dwSigLen > 0) return fail(ERROR_INVALID_PARAMETER);
  // The signature must be exactly as long as the modulus, 128 bytes for a 1024-bit key. A wrong
  // length is refused before the hash value is taken and leaves the hash open, whereas the
  // comparison below closes it whether or not the signature matches.
  if (dwSigLen != static_cast<DWORD>(key->rsa->modulusBytes())) return fail(NTE_BAD_SIGNATURE);
  const QByteArray signature(reinterpret_cast<const char*>(pbSignature),
                             static_cast<qsizetype>(dwSigLen));
  if (!key->rsa->verifySha1(hash->result(), keyblobs::reversed(signature))) {
    return fail(NTE_BAD_SIGNATURE);
  }
  return true;
}

bool CryptEnumProvidersA(DWORD dwIndex, DWORD* pdwReserved, DWORD dwFlags, DWORD* pdwProvType,
                         char* szProvName, DWORD* pcbProvName) {
  if (pdwReserved || !pcbProvName) return fail(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return fail(NTE_BAD_FLAGS);
  // There is one provider, at index 0, so a caller counting upwards stops at index 1.
  if (dwIndex > 0) return fail(ERROR_NO_MORE_ITEMS);
  if (pdwProvType) *pdwProvType = PROV_RSA_FULL;
  // The extra byte takes in the terminating NUL, so the copied name is a complete C string and the
  // reported length includes it.
  const QByteArray name(MS_ENHANCED_PROV_A,
                        static_cast<qsizetype>(std::strlen(MS_ENHANCED_PROV_A)) + 1);
  return copyOut(name, reinterpret_cast<BYTE*>(szProvName), pcbProvName);
}

}  // namespace cryptoapi
