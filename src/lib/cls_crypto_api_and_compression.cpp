// clsCryptoAPIandCompression: properties, the session and password-mode encryption.
#include "lib/cls_crypto_api_and_compression.h"

#include "base/runtime_error.h"
#include "lib/crypto_hash_guard.h"
#include "lib/trailer_file.h"
#include "platform/crypto/secure_wipe.h"

using namespace cryptoapi;

namespace {

// Encrypts and decrypts strings, byte arrays and files with an RC4 key derived from a password.
// SessionStart must come first, since the other provider calls work on hCryptProv. Password
// operations end in EncryptDecrypt, which derives hSessionKey, applies the salt, transforms a copy
// of the data and destroys the key. m_ValueSALT links the two directions: encryption replaces it
// and decryption uses what it finds there, so the salt has to be kept with its cipher text.
constexpr const char* kContainerName = "CryptoAPIExample";

// A password's bytes: Latin-1, or UTF-8 when it holds a character outside Latin-1.
QByteArray passwordBytes(const QString& password) {
  for (QChar c : password) {
    if (c.unicode() > 0xFF) return password.toUtf8();
  }
  return password.toLatin1();
}

BYTE* bytesOf(QByteArray& bytes) { return reinterpret_cast<BYTE*>(bytes.data()); }

QString source() { return QString::fromLatin1(kCryptoClassSource); }

}  // namespace

clsCryptoAPIandCompression::~clsCryptoAPIandCompression() { SessionEnd(); }

// Codes with the top bit set come out negative: NTE_BAD_LEN, 0x80090004, becomes -2146893820.
void clsCryptoAPIandCompression::raiseLastError(const char* description) {
  throw RuntimeError(static_cast<qint32>(GetLastError()), QString::fromLatin1(description),
                     source());
}

// Zeroing the handle makes a second call do nothing, which lets SessionEnd run repeatedly.
void clsCryptoAPIandCompression::destroyKey(HCRYPTKEY& key) {
  if (key != 0) CryptDestroyKey(key);
  key = 0;
}

void clsCryptoAPIandCompression::ValuePublicPrivateKey(const QByteArray& value) {
  m_ValuePublicPrivateKey = value;
  m_ValuePublicKey.clear();
}

void clsCryptoAPIandCompression::ValuePublicKey(const QByteArray& value) {
  m_ValuePublicKey = value;
  m_ValuePublicPrivateKey.clear();
}

// Undoes the shift by 16 bits: a stored 134217728 reads as 2048.
qint32 clsCryptoAPIandCompression::KeyLength() const { return lngKeyLength / 65536; }

void clsCryptoAPIandCompression::KeyLength(qint32 bits) {
  switch (bits) {
    case 512:
    case 1024:
    case 2048:
    case 4096:
    case 8192:
    case 16384:
      // The largest length still fits a signed 32-bit number: 16384 * 65536 is 1073741824.
      lngKeyLength = bits * 65536;
      break;
    default:
      lngKeyLength = 512 * 65536;
      break;
  }
}

void clsCryptoAPIandCompression::SessionStart() {
  // A session still open is ended first, so that its handles are not lost.
  if (hCryptProv != 0) SessionEnd();
  // CRYPT_NEWKEYSET fails when the container exists, and the next call then opens it; an error
  // raised below carries the second call's code.
  if (CryptAcquireContextA(&hCryptProv, kContainerName, MS_ENHANCED_PROV_A, PROV_RSA_FULL,
                           CRYPT_NEWKEYSET)) {
    return;
  }
  if (CryptAcquireContextA(&hCryptProv, kContainerName, MS_ENHANCED_PROV_A, PROV_RSA_FULL, 0)) {
    return;
  }
  raiseLastError(
      "DLL error code shown above.  Error during CryptAcquireContext for a new key container."
      "\r\nA container with this name probably already exists.");
}

void clsCryptoAPIandCompression::SessionEnd() {
  // Keys go before the context they belong to. The container itself stays for later sessions.
  destroyKey(hSessionKey);
  destroyKey(hKeyPair);
  if (hCryptProv != 0) CryptReleaseContext(hCryptProv, 0);
  hCryptProv = 0;
}

void clsCryptoAPIandCompression::DeriveKeyFromPassword(const QString& password) {
  CryptHashGuard hash;
  // This is the first provider call of a password operation, so a missing session is reported
  // here.
  if (!CryptCreateHash(hCryptProv, CALG_SHA1, 0, 0, &hash.handle)) {
    raiseLastError(
        "DLL error code shown above. Could not create a Hash Object (CryptCreateHash API)");
  }
  QByteArray bytes = passwordBytes(password);
  const bool hashed =
      CryptHashData(hash.handle, bytesOf(bytes), static_cast<DWORD>(bytes.size()), 0);
  // Wiped before the result is checked, so that the password bytes are cleared on the failure path
  // too.
  secureWipe(bytes);
  if (!hashed) {
    raiseLastError(
        "DLL error code shown above. Could not calculate a Hash Value (CryptHashData API)");
  }
  // Releases a key left behind by an operation that raised before its own destroyKey.
  destroyKey(hSessionKey);
  // Stored cipher texts depend on this algorithm, the hash and the default key length; changing
  // one makes them undecryptable.
  if (!CryptDeriveKey(hCryptProv, CALG_RC4, hash.handle, CRYPT_EXPORTABLE, &hSessionKey)) {
    raiseLastError(
        "DLL error code shown above. Could not create a session key (CryptDeriveKey API)");
  }
}

QByteArray clsCryptoAPIandCompression::EncryptDecrypt(const QByteArray& text,
                                                      const QString& password, bool encrypt) {
  DeriveKeyFromPassword(password);
  if (encrypt) {
    DWORD saltLength = 0;
    // Without a buffer the call just reports the salt length.
    CryptGetKeyParam(hSessionKey, KP_SALT, nullptr, &saltLength, 0);
    QByteArray salt(static_cast<qsizetype>(saltLength), '\0');
    if (!CryptGenRandom(hCryptProv, saltLength, bytesOf(salt))) {
      raiseLastError("DLL error code shown above. Could not generate a random SALT");
    }
    // The stored salt is one NUL longer than the random part, and this full length is set on the
    // key.
    m_ValueSALT = salt + '\0';
  }
  if (!CryptSetKeyParam(hSessionKey, KP_SALT, bytesOf(m_ValueSALT),
                        static_cast<DWORD>(m_ValueSALT.size()), 0)) {
    raiseLastError("DLL error code shown above. Could not set the SALT.");
  }
  // The copy shares its data with text until bytesOf detaches it, so the caller's bytes stay
  // unchanged.
  QByteArray buffer = text;
  auto length = static_cast<DWORD>(buffer.size());
  if (encrypt) {
    // RC4 is a stream cipher, so the result is as long as the input and the buffer needs no spare
    // room; a block cipher would need space for padding.
    if (!CryptEncrypt(hSessionKey, 0, true, 0, bytesOf(buffer), &length, length)) {
      raiseLastError("DLL error code shown above. Error during CryptEncrypt.");
    }
  } else if (!CryptDecrypt(hSessionKey, 0, true, 0, bytesOf(buffer), &length)) {
    raiseLastError("DLL error code shown above. Error during CryptDecrypt.");
  }
  buffer.truncate(static_cast<qsizetype>(length));
  destroyKey(hSessionKey);
  return buffer;
}

QByteArray clsCryptoAPIandCompression::EncryptString(const QByteArray& text,
                                                     const QString& password) {
  return EncryptDecrypt(text, password, true);
}

// Needs the salt of the matching encryption in m_ValueSALT. A wrong password or salt gives other
// bytes, not an error.
QByteArray clsCryptoAPIandCompression::DecryptString(const QByteArray& text,
                                                     const QString& password) {
  return EncryptDecrypt(text, password, false);
}

void clsCryptoAPIandCompression::EncryptByteArray(QByteArray& bytes, const QString& password) {
  // Assigned after success, so bytes keeps its old content when EncryptDecrypt raises.
  bytes = EncryptDecrypt(bytes, password, true);
}

void clsCryptoAPIandCompression::DecryptByteArray(QByteArray& bytes, const QString& password) {
  bytes = EncryptDecrypt(bytes, password, false);
}

void clsCryptoAPIandCompression::EncryptFile(const QString& sourcePath,
                                             const QString& destinationPath,
                                             const QString& password) {
  writeTrailerFile(
      sourcePath, destinationPath, m_ValueSALT,
      [&](QByteArray& bytes) { EncryptByteArray(bytes, password); }, source());
}

void clsCryptoAPIandCompression::DecryptFile(const QString& sourcePath,
                                             const QString& destinationPath,
                                             const QString& password) {
  // The salt has to be in m_ValueSALT before the lambda runs, because decryption reads it from
  // there.
  readTrailerFile(
      sourcePath, destinationPath, m_ValueSALT,
      [&](QByteArray& bytes) { DecryptByteArray(bytes, password); }, source());
}
