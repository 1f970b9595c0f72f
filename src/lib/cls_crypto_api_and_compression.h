// clsCryptoAPIandCompression: password and key-pair encryption, signatures, the provider list
// and zlib compression behind one object.
#pragma once

#include <QByteArray>
#include <QString>

#include <QtGlobal>

#include "platform/crypto/crypto_api.h"

// Encrypts, signs and compresses byte strings, byte arrays and files.
//
// Byte strings: every text argument and result that carries data (plain and cipher texts,
// blobs, salts, signatures, compressed data) is a QByteArray holding one byte per character,
// any byte value included; byte arrays are QByteArrays changed in place. Passwords are texts:
// a password is hashed as its bytes in the program's ANSI code page, Windows-1252 ("€" is 80,
// "’" is 92). A password holding a character that the code page lacks is hashed as its
// Latin-1 bytes, or as its UTF-8 bytes when it holds a character beyond Latin-1 (so such
// characters do not all turn into the same byte).
//
// Properties have a reader name() and a writer name(value). Failures of the provider raise
// RuntimeError with the provider's last-error code as a signed 32-bit number; file failures
// raise the runtime's file errors. zlib failures are returned, not raised.
//
// Call SessionStart first and SessionEnd last; an object still holding handles when destroyed
// releases them.
class clsCryptoAPIandCompression {
 public:
  clsCryptoAPIandCompression() = default;
  ~clsCryptoAPIandCompression();
  clsCryptoAPIandCompression(const clsCryptoAPIandCompression&) = delete;
  clsCryptoAPIandCompression& operator=(const clsCryptoAPIandCompression&) = delete;

  QByteArray ValueSALT() const { return m_ValueSALT; }
  void ValueSALT(const QByteArray& value) { m_ValueSALT = value; }
  QByteArray ValuePublicPrivateKey() const { return m_ValuePublicPrivateKey; }
  // Empties ValuePublicKey.
  void ValuePublicPrivateKey(const QByteArray& value);
  QByteArray ValuePublicKey() const { return m_ValuePublicKey; }
  // Empties ValuePublicPrivateKey.
  void ValuePublicKey(const QByteArray& value);
  QByteArray ValueSessionKey() const { return m_ValueSessionKey; }
  void ValueSessionKey(const QByteArray& value) { m_ValueSessionKey = value; }
  QByteArray ValueSignature() const { return m_ValueSignature; }
  void ValueSignature(const QByteArray& value) { m_ValueSignature = value; }
  // Key-pair length in bits: 0 (the provider's default) until set; 512, 1024, 2048, 4096, 8192
  // or 16384, any other value giving 512.
  qint32 KeyLength() const;
  void KeyLength(qint32 bits);

  // Password mode: RC4 key from the SHA-1 hash of the password, a new salt per encryption.
  void EncryptFile(const QString& sourcePath, const QString& destinationPath,
                   const QString& password);
  void DecryptFile(const QString& sourcePath, const QString& destinationPath,
                   const QString& password);
  QByteArray EncryptString(const QByteArray& text, const QString& password);
  QByteArray DecryptString(const QByteArray& text, const QString& password);
  void EncryptByteArray(QByteArray& bytes, const QString& password);
  void DecryptByteArray(QByteArray& bytes, const QString& password);

  // Key-pair mode. Generate_KeyPair shows the key length and provider first.
  void Generate_KeyPair(bool exchange);
  void Export_KeyPair(const QString& password);
  void Import_KeyPair(const QString& password, bool exchange);
  void EncryptFile_KeyPair(const QString& sourcePath, const QString& destinationPath);
  void DecryptFile_KeyPair(const QString& sourcePath, const QString& destinationPath);
  QByteArray EncryptString_KeyPair(const QByteArray& text);
  QByteArray DecryptString_KeyPair(const QByteArray& text);
  void EncryptByteArray_KeyPair(QByteArray& bytes);
  void DecryptByteArray_KeyPair(QByteArray& bytes);

  void SessionStart();
  void SessionEnd();

  void SignFile_KeyPair(const QString& sourcePath, const QString& destinationPath);
  void ValidateFile_KeyPair(const QString& sourcePath, const QString& destinationPath);
  void SignByteArray_KeyPair(QByteArray& bytes);
  void ValidateByteArray_KeyPair(QByteArray& bytes);
  QByteArray SignString_KeyPair(const QByteArray& text);
  QByteArray ValidateString_KeyPair(const QByteArray& text);

  // One line per installed provider: name, a blank, the type, CR LF.
  QString ListAvailableProviders();

  // Compression: each returns zlib's code (0 Z_OK, -2 Z_STREAM_ERROR, -3 Z_DATA_ERROR, -4
  // Z_MEM_ERROR, -5 Z_BUF_ERROR) and sets the two sizes.
  qint32 ValueCompressedSize() const { return m_ValueCompressedSize; }
  qint32 ValueDecompressedSize() const { return m_ValueDecompressedSize; }
  qint32 CompressByteArray(QByteArray& bytes, qint16 level);
  qint32 CompressString(QByteArray& text, qint16 level);
  qint32 DecompressByteArray(QByteArray& bytes, qint32 uncompressedSize);
  qint32 DecompressString(QByteArray& text, qint32 uncompressedSize);
  qint32 CompressFile(const QString& sourcePath, const QString& destinationPath, qint16 level);
  qint32 DecompressFile(const QString& sourcePath, const QString& destinationPath);

 private:
  QByteArray EncryptDecrypt(const QByteArray& text, const QString& password, bool encrypt);
  QByteArray EncryptDecrypt_KeyPair(const QByteArray& text, bool encrypt);
  void DeriveKeyFromPassword(const QString& password);
  QByteArray SignValidate_KeyPair(const QByteArray& text, bool sign);
  void ValueCompressedSize(qint32 size) { m_ValueCompressedSize = size; }
  void ValueDecompressedSize(qint32 size) { m_ValueDecompressedSize = size; }

  // Raises the last-error code of the provider call that just failed, with its message.
  [[noreturn]] static void raiseLastError(const char* description);
  void destroyKey(cryptoapi::HCRYPTKEY& key);

  cryptoapi::HCRYPTPROV hCryptProv = 0;
  QByteArray m_ValueSALT;
  cryptoapi::HCRYPTKEY hSessionKey = 0;
  cryptoapi::HCRYPTKEY hKeyPair = 0;
  QByteArray m_ValuePublicPrivateKey;
  QByteArray m_ValuePublicKey;
  QByteArray m_ValueSessionKey;
  qint32 lngKeySpec = 0;
  QByteArray m_ValueSignature;
  qint32 lngKeyLength = 0;  // bits << 16, ready for the flags of CryptGenKey
  qint32 m_ValueCompressedSize = 0;
  qint32 m_ValueDecompressedSize = 0;
};

// Source of the errors the class raises.
inline constexpr const char* kCryptoClassSource = "clsCryptoAPIandCompression";
