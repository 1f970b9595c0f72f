// clsCryptoAPIandCompression: key pairs, key-pair encryption, signatures and the provider list.
#include "base/runtime_error.h"
#include "lib/cls_crypto_api_and_compression.h"
#include "lib/crypto_hash_guard.h"
#include "lib/trailer_file.h"
#include "platform/forms/message_service.h"

using namespace cryptoapi;

namespace {

// Drives the Windows CryptoAPI to make, export and import key pairs, to encrypt and sign with
// them, and to list the installed providers. The calls work on the provider, key-pair and
// session-key handles of the object, and pass blobs in and out through its m_Value members.
// Encryption uses a new RC4 session key that travels wrapped by the key pair; a signature covers a
// SHA-1 hash of the data. A key pair has to be generated or imported before it can be exported or
// used to verify. The string, array and file methods hand their data to two shared routines.
constexpr DWORD kExportableNoSalt = CRYPT_EXPORTABLE | CRYPT_NO_SALT;  // 0x11
constexpr qint32 kNoKeyPropertyError = static_cast<qint32>(0x80040001u);
// Given to both signing and verifying; the two must use the same description or the signature does
// not match.
constexpr const char* kSignatureDescription = "0";

BYTE* bytesOf(QByteArray& bytes) { return reinterpret_cast<BYTE*>(bytes.data()); }
const BYTE* bytesOf(const QByteArray& bytes) {
  return reinterpret_cast<const BYTE*>(bytes.constData());
}
// CryptoAPI takes lengths as 32-bit DWORD values, so the size is narrowed here.
DWORD lengthOf(const QByteArray& bytes) { return static_cast<DWORD>(bytes.size()); }

QString source() { return QString::fromLatin1(kCryptoClassSource); }

// Exports a key in two calls, asking for the length first; only the second call is checked.
bool exportKey(HCRYPTKEY key, HCRYPTKEY expKey, DWORD blobType, QByteArray& blob) {
  DWORD length = 0;
  CryptExportKey(key, expKey, blobType, 0, nullptr, &length);
  blob = QByteArray(static_cast<qsizetype>(length), '\0');
  if (!CryptExportKey(key, expKey, blobType, 0, bytesOf(blob), &length)) return false;
  // The first call may report more room than the blob needs; the second sets the length really
  // written.
  blob.truncate(static_cast<qsizetype>(length));
  return true;
}

}  // namespace

// Makes a new pair in the provider's container, for key exchange or for signatures. The message
// box comes first, so no key changes until the user has closed it.
void clsCryptoAPIandCompression::Generate_KeyPair(bool exchange) {
  MsgBox(QStringLiteral("Using key length of: ") + QString::number(KeyLength()) +
             QStringLiteral(" using this CSP: ") + QString::fromLatin1(MS_ENHANCED_PROV_A),
         MsgBoxStyle::vbOKOnly, QString());
  // Kept for later: EncryptDecrypt_KeyPair uses it to fetch the pair of the same kind from the
  // container.
  lngKeySpec = exchange ? AT_KEYEXCHANGE : AT_SIGNATURE;
  // CryptGenKey writes over the handle, so the old key has to be released before the call.
  destroyKey(hKeyPair);
  // CryptGenKey reads the key length in bits from the upper 16 bits of the flags, so lngKeyLength
  // must already be shifted there. For 1024 bits it is 0x04000000, and the flags become
  // 0x04000011.
  if (!CryptGenKey(hCryptProv, static_cast<ALG_ID>(lngKeySpec),
                   static_cast<DWORD>(lngKeyLength) | kExportableNoSalt, &hKeyPair)) {
    raiseLastError("DLL error code shown above. Could not generate public/private key pair");
  }
}

// Fills both key properties from the current pair. The public blob is exported in the clear, the
// private one encrypted under a key derived from the password, so Import_KeyPair needs the same
// password to read it back.
void clsCryptoAPIandCompression::Export_KeyPair(const QString& password) {
  QByteArray blob;
  if (!exportKey(hKeyPair, 0, PUBLICKEYBLOB, blob)) {
    raiseLastError("DLL error code shown above. Could not export the public key blob");
  }
  m_ValuePublicKey = blob;
  // Must run before the second export, which takes hSessionKey as the key that encrypts the
  // private blob.
  DeriveKeyFromPassword(password);
  if (!exportKey(hKeyPair, hSessionKey, PRIVATEKEYBLOB, blob)) {
    raiseLastError("DLL error code shown above. Could not export the private key blob");
  }
  m_ValuePublicPrivateKey = blob;
}

// Loads a pair from the key properties. When both are set, the one with the private key wins; the
// password is used only for that one, as a public blob is not encrypted.
void clsCryptoAPIandCompression::Import_KeyPair(const QString& password, bool exchange) {
  if (m_ValuePublicPrivateKey.isEmpty() && m_ValuePublicKey.isEmpty()) {
    throw RuntimeError(kNoKeyPropertyError,
                       QStringLiteral("One of the ValueXXXKey properties must hold a valid key"),
                       source());
  }
  // Done only after the check above, so a call with both properties empty leaves the current pair
  // in place.
  destroyKey(hKeyPair);
  lngKeySpec = exchange ? AT_KEYEXCHANGE : AT_SIGNATURE;
  if (!m_ValuePublicPrivateKey.isEmpty()) {
    DeriveKeyFromPassword(password);
    if (!CryptImportKey(hCryptProv, bytesOf(m_ValuePublicPrivateKey),
                        lengthOf(m_ValuePublicPrivateKey), hSessionKey, kExportableNoSalt,
                        &hKeyPair)) {
      raiseLastError(
          "DLL error code shown above. Could not import the PublicPrivate key.  Most likely an "
          "incorrect private key password was entered.");
    }
  } else if (!CryptImportKey(hCryptProv, bytesOf(m_ValuePublicKey), lengthOf(m_ValuePublicKey), 0,
                             0, &hKeyPair)) {
    raiseLastError("DLL error code shown above. Could not import the Public key");
  }
  // The password key has served its purpose once the blob is imported, and is not kept for later
  // operations.
  destroyKey(hSessionKey);
}

// Encrypts or decrypts a copy of the text with an RC4 session key. Encryption makes a new session
// key per call and leaves it in m_ValueSessionKey, wrapped by the key pair. Decryption needs that
// same blob there first, and a pair whose private key can unwrap it.
QByteArray clsCryptoAPIandCompression::EncryptDecrypt_KeyPair(const QByteArray& text,
                                                              bool encrypt) {
  QByteArray buffer = text;
  auto length = lengthOf(buffer);
  if (encrypt) {
    destroyKey(hSessionKey);
    if (!CryptGenKey(hCryptProv, CALG_RC4, CRYPT_EXPORTABLE, &hSessionKey)) {
      raiseLastError(
          "DLL error code shown above. Could not create session key for use in key pair "
          "encryption");
    }
    destroyKey(hKeyPair);
    // lngKeySpec chooses between the container's exchange and signature pairs, so it must match
    // the pair that is meant.
    if (!CryptGetUserKey(hCryptProv, static_cast<DWORD>(lngKeySpec), &hKeyPair)) {
      raiseLastError(
          "DLL error code shown above. Could not obtain public key for use in key pair "
          "encryption");
    }
    QByteArray blob;
    if (!exportKey(hSessionKey, hKeyPair, SIMPLEBLOB, blob)) {
      raiseLastError(
          "DLL error code shown above. Could not export the session key during key pair "
          "encryption");
    }
    // Replaces the blob of the previous encryption. A caller who encrypts several texts has to
    // save this value after each one, or the earlier texts cannot be decrypted.
    m_ValueSessionKey = blob;
    // RC4 is a stream cipher, so the output is as long as the input: 100 bytes stay 100. This is
    // why the buffer needs no extra room and length can serve as both data size and buffer size.
    if (!CryptEncrypt(hSessionKey, 0, true, 0, bytesOf(buffer), &length, length)) {
      raiseLastError("DLL error code shown above. Error during key pair CryptEncrypt encryption.");
    }
  } else {
    destroyKey(hSessionKey);
    // Uses hKeyPair to unwrap the session key, so this has to come before the handle is destroyed
    // and fetched again below.
    if (!CryptImportKey(hCryptProv, bytesOf(m_ValueSessionKey), lengthOf(m_ValueSessionKey),
                        hKeyPair, 0, &hSessionKey)) {
      raiseLastError(
          "DLL error code shown above. Could not import the session key during key pair "
          "decryption.  Most likely an incorrect private key was used, thus it could not "
          "decrypt the session key.");
    }
    destroyKey(hKeyPair);
    if (!CryptGetUserKey(hCryptProv, static_cast<DWORD>(lngKeySpec), &hKeyPair)) {
      raiseLastError(
          "DLL error code shown above. Could not obtain private key for use in key pair "
          "decryption");
    }
    if (!CryptDecrypt(hSessionKey, 0, true, 0, bytesOf(buffer), &length)) {
      raiseLastError("DLL error code shown above. Error during key pair CryptDecrypt decryption.");
    }
  }
  // CryptEncrypt and CryptDecrypt write the size of the result into length, and the buffer is cut
  // to it.
  buffer.truncate(static_cast<qsizetype>(length));
  destroyKey(hSessionKey);
  return buffer;
}

QByteArray clsCryptoAPIandCompression::EncryptString_KeyPair(const QByteArray& text) {
  return EncryptDecrypt_KeyPair(text, true);
}

QByteArray clsCryptoAPIandCompression::DecryptString_KeyPair(const QByteArray& text) {
  return EncryptDecrypt_KeyPair(text, false);
}

// The result is assigned only after the whole operation has succeeded; when it raises an error,
// bytes keeps its old contents.
void clsCryptoAPIandCompression::EncryptByteArray_KeyPair(QByteArray& bytes) {
  bytes = EncryptDecrypt_KeyPair(bytes, true);
}

void clsCryptoAPIandCompression::DecryptByteArray_KeyPair(QByteArray& bytes) {
  bytes = EncryptDecrypt_KeyPair(bytes, false);
}

// The wrapped session key goes into the file as its trailer. It is set only while the callback
// encrypts, so writeTrailerFile has to read m_ValueSessionKey after the callback, or the file
// would carry an older key.
void clsCryptoAPIandCompression::EncryptFile_KeyPair(const QString& sourcePath,
                                                     const QString& destinationPath) {
  writeTrailerFile(
      sourcePath, destinationPath, m_ValueSessionKey,
      [&](QByteArray& bytes) { EncryptByteArray_KeyPair(bytes); }, source());
}

// The order is reversed here: m_ValueSessionKey must be filled from the trailer before the
// callback runs, because decryption starts by importing it.
void clsCryptoAPIandCompression::DecryptFile_KeyPair(const QString& sourcePath,
                                                     const QString& destinationPath) {
  readTrailerFile(
      sourcePath, destinationPath, m_ValueSessionKey,
      [&](QByteArray& bytes) { DecryptByteArray_KeyPair(bytes); }, source());
}

// Hashes the text, then either signs the hash into m_ValueSignature or checks it against the
// signature held there. The text comes back unchanged in both cases; a failed check is reported
// only by a raised error.
QByteArray clsCryptoAPIandCompression::SignValidate_KeyPair(const QByteArray& text, bool sign) {
  CryptHashGuard hash;
  if (!CryptCreateHash(hCryptProv, CALG_SHA1, 0, 0, &hash.handle)) {
    raiseLastError(
        "DLL error code shown above. Could not create a Hash Object (CryptCreateHash API)");
  }
  if (!CryptHashData(hash.handle, bytesOf(text), lengthOf(text), 0)) {
    raiseLastError(
        "DLL error code shown above. Could not calculate a Hash Value (CryptHashData API)");
  }
  if (sign) {
    DWORD length = 0;
    // Asks for the signature's length only; the second call signs.
    CryptSignHashA(hash.handle, AT_SIGNATURE, kSignatureDescription, 0, nullptr, &length);
    QByteArray signature(static_cast<qsizetype>(length), '\0');
    // Signs with the container's signature pair and does not look at hKeyPair. Verification below
    // does use hKeyPair, so that must hold the public key belonging to the signing pair.
    if (!CryptSignHashA(hash.handle, AT_SIGNATURE, kSignatureDescription, 0, bytesOf(signature),
                        &length)) {
      raiseLastError("DLL error code shown above. Could not sign the hash");
    }
    signature.truncate(static_cast<qsizetype>(length));
    m_ValueSignature = signature;
  } else if (!CryptVerifySignatureA(hash.handle, bytesOf(m_ValueSignature),
                                    lengthOf(m_ValueSignature), hKeyPair, kSignatureDescription,
                                    0)) {
    // Read straight after the failed call, before another API call can change the code. A mismatch
    // gets its own message; other failures, such as an unusable key, get the general one below.
    if (GetLastError() == NTE_BAD_SIGNATURE) {
      raiseLastError(
          "DLL error code shown above. Bad signature.  This might be because the data has "
          "changed, or the wrong public key was used to check the signature.");
    }
    raiseLastError("DLL error code shown above. Could not verify the signature");
  }
  return text;
}

// Leaves bytes as they are; the outcome is the new m_ValueSignature.
void clsCryptoAPIandCompression::SignByteArray_KeyPair(QByteArray& bytes) {
  SignValidate_KeyPair(bytes, true);
}

// Returning normally means that the signature matched.
void clsCryptoAPIandCompression::ValidateByteArray_KeyPair(QByteArray& bytes) {
  SignValidate_KeyPair(bytes, false);
}

QByteArray clsCryptoAPIandCompression::SignString_KeyPair(const QByteArray& text) {
  return SignValidate_KeyPair(text, true);
}

QByteArray clsCryptoAPIandCompression::ValidateString_KeyPair(const QByteArray& text) {
  return SignValidate_KeyPair(text, false);
}

// As with encrypted files, the trailer value is made by the callback, so m_ValueSignature is
// current only after it has run.
void clsCryptoAPIandCompression::SignFile_KeyPair(const QString& sourcePath,
                                                  const QString& destinationPath) {
  writeTrailerFile(
      sourcePath, destinationPath, m_ValueSignature,
      [&](QByteArray& bytes) { SignByteArray_KeyPair(bytes); }, source());
}

// The signature must be taken from the trailer before the callback compares it with the data.
void clsCryptoAPIandCompression::ValidateFile_KeyPair(const QString& sourcePath,
                                                      const QString& destinationPath) {
  readTrailerFile(
      sourcePath, destinationPath, m_ValueSignature,
      [&](QByteArray& bytes) { ValidateByteArray_KeyPair(bytes); }, source());
}

QString clsCryptoAPIandCompression::ListAvailableProviders() {
  QString result;
  try {
    // The number of providers is not asked for; the loop ends at the first index for which the
    // call fails.
    for (DWORD index = 0;; ++index) {
      DWORD type = 0;
      DWORD length = 0;
      // With no name buffer the call gives only the length, which counts the closing NUL.
      if (!CryptEnumProvidersA(index, nullptr, 0, &type, nullptr, &length)) break;
      QByteArray name(static_cast<qsizetype>(length), '\0');
      if (!CryptEnumProvidersA(index, nullptr, 0, &type, name.data(), &length)) break;
      // Passing constData() makes the conversion stop at the NUL, which would otherwise end up
      // inside the result. Each provider takes one line: its name, a space and its type number.
      result += QString::fromLatin1(name.constData()) + QLatin1Char(' ') + QString::number(type) +
                QStringLiteral("\r\n");
    }
  } catch (const std::exception&) {
    result = QStringLiteral("Function supposedly only supported in Windows 98 and Windows 2000.");
  }
  return result;
}
