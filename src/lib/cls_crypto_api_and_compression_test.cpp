// Password-mode encryption, the session and the properties of clsCryptoAPIandCompression.
#include "lib/cls_crypto_api_and_compression.h"

#include <gtest/gtest.h>

#include "lib/crypto_class_test_support.h"

namespace {

using PasswordMode = CryptoClassTest;

// Exercises password encryption on strings, byte arrays and files, then key length, blob
// properties and session handling. The tests work on the fixture's m_crypto, whose session is
// already open, and create further objects where a closed or second session matters. The salt is
// the state to watch: each encryption overwrites ValueSALT, so a test that decrypts an earlier
// cipher text must first save that salt and set it again. The constant is the single NUL byte that
// ends each stored salt.
const QByteArray kSaltEnd(1, '\0');

TEST_F(PasswordMode, StringsComeBackWithTheirSalt) {
  // Covers the empty text, embedded NULs and all byte values; the explicit 14 keeps the literal
  // from being cut at its first NUL.
  const QByteArray texts[] = {QByteArray(), QByteArray("plain text"),
                              QByteArray("with\0NUL\0bytes", 14), allByteValues()};
  for (const QByteArray& text : texts) {
    const QByteArray cipher = m_crypto.EncryptString(text, QStringLiteral("pass word"));
    const QByteArray salt = m_crypto.ValueSALT();
    EXPECT_EQ(salt.size(), static_cast<int>(cryptoapi::kRc4SaltLength) + 1);
    EXPECT_TRUE(salt.endsWith(kSaltEnd));
    EXPECT_EQ(cipher.size(), text.size());
    // An empty text has an empty cipher text, so the two cannot differ.
    if (!text.isEmpty()) {
      EXPECT_NE(cipher, text);
    }
    EXPECT_EQ(m_crypto.DecryptString(cipher, QStringLiteral("pass word")), text);
    // Decrypting leaves the salt as it was, so the same cipher text can be decrypted again.
    EXPECT_EQ(m_crypto.ValueSALT(), salt);
  }
}

TEST_F(PasswordMode, EachEncryptionTakesANewSalt) {
  const QByteArray first = m_crypto.EncryptString("same text", QStringLiteral("pw"));
  const QByteArray firstSalt = m_crypto.ValueSALT();
  const QByteArray second = m_crypto.EncryptString("same text", QStringLiteral("pw"));
  EXPECT_NE(m_crypto.ValueSALT(), firstSalt);
  // Password and text are the same both times, so the difference comes from the salt alone.
  EXPECT_NE(second, first);

  // An empty text still gets a fresh salt.
  EXPECT_TRUE(m_crypto.EncryptString(QByteArray(), QStringLiteral("pw")).isEmpty());
  EXPECT_NE(m_crypto.ValueSALT(), firstSalt);
}

TEST_F(PasswordMode, WrongPasswordOrSaltGivesOtherBytesWithoutError) {
  const QByteArray text("the plain text");
  const QByteArray cipher = m_crypto.EncryptString(text, QStringLiteral("right"));
  const QByteArray salt = m_crypto.ValueSALT();
  // The salt is still the right one here, so the password alone causes the difference.
  const QByteArray wrong = m_crypto.DecryptString(cipher, QStringLiteral("wrong"));
  EXPECT_EQ(wrong.size(), text.size());
  EXPECT_NE(wrong, text);

  QByteArray otherSalt = salt;
  // The XOR is sure to change the byte while the length stays the same, so the provider accepts
  // the salt and the decrypted bytes differ.
  otherSalt[0] = static_cast<char>(otherSalt[0] ^ 0x55);
  m_crypto.ValueSALT(otherSalt);
  EXPECT_NE(m_crypto.DecryptString(cipher, QStringLiteral("right")), text);
}

TEST_F(PasswordMode, ByteArraysChangeInPlace) {
  QByteArray bytes = allByteValues();
  m_crypto.EncryptByteArray(bytes, QStringLiteral("pw"));
  // RC4 adds no padding, so the 256 bytes stay 256.
  EXPECT_EQ(bytes.size(), 256);
  EXPECT_NE(bytes, allByteValues());
  m_crypto.DecryptByteArray(bytes, QStringLiteral("pw"));
  EXPECT_EQ(bytes, allByteValues());
}

TEST_F(PasswordMode, PasswordsBeyondLatin1StayDistinct) {
  // Both would become "?" as single bytes.
  const QByteArray cipher = m_crypto.EncryptString("text", QString::fromUtf8("\u0416"));
  // U+0416 and U+0436 lie above 0xFF and are hashed as UTF-8, D0 96 and D0 B6, so the two
  // passwords give different keys.
  EXPECT_NE(m_crypto.DecryptString(cipher, QString::fromUtf8("\u0436")), "text");
  EXPECT_EQ(m_crypto.DecryptString(cipher, QString::fromUtf8("\u0416")), "text");
}

// RC4 under the key derived from the SHA-1 of the given password bytes, as another program
// holding the same container does it.
QByteArray rc4WithPasswordBytes(const QByteArray& password, const QByteArray& salt,
                                QByteArray text) {
  using namespace cryptoapi;
  HCRYPTPROV prov = 0;
  HCRYPTHASH hash = 0;
  HCRYPTKEY key = 0;
  // Opens the existing container without CRYPT_NEWKEYSET, so a session must have created it
  // before.
  EXPECT_TRUE(
      CryptAcquireContextA(&prov, "CryptoAPIExample", MS_ENHANCED_PROV_A, PROV_RSA_FULL, 0));
  EXPECT_TRUE(CryptCreateHash(prov, CALG_SHA1, 0, 0, &hash));
  EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(password.constData()),
                            DWORD(password.size()), 0));
  // Algorithm, hash and flags have to match DeriveKeyFromPassword, or the two sides derive
  // different keys.
  EXPECT_TRUE(CryptDeriveKey(prov, CALG_RC4, hash, CRYPT_EXPORTABLE, &key));
  EXPECT_TRUE(CryptSetKeyParam(key, KP_SALT, reinterpret_cast<const BYTE*>(salt.constData()),
                               DWORD(salt.size()), 0));
  DWORD length = DWORD(text.size());
  // The text length also serves as the buffer size, which is enough because RC4 output is no
  // longer than its input.
  EXPECT_TRUE(CryptEncrypt(key, 0, true, 0, reinterpret_cast<BYTE*>(text.data()), &length, length));
  CryptDestroyKey(key);
  CryptDestroyHash(hash);
  CryptReleaseContext(prov, 0);
  return text;
}

TEST_F(PasswordMode, PasswordsAreHashedAsTheirWindows1252Bytes) {
  const QByteArray text("the plain text");
  const struct {
    QString password;
    QByteArray bytes;
  } cases[] = {
      {QString::fromUtf8("\u20ac100"), QByteArray("\x80"
                                                  "100")},
      {QString::fromUtf8("it\u2019s"), QByteArray("it\x92s")},
      {QString::fromUtf8("caf\u00e9"), QByteArray("caf\xe9")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    m_crypto.EncryptString("x", c.password);  // a salt of the provider's length
    const QByteArray salt = m_crypto.ValueSALT();
    const QByteArray cipher = rc4WithPasswordBytes(c.bytes, salt, text);
    EXPECT_EQ(m_crypto.DecryptString(cipher, c.password), text);
    const QByteArray ours = m_crypto.EncryptString(text, c.password);
    EXPECT_EQ(ours, rc4WithPasswordBytes(c.bytes, m_crypto.ValueSALT(), text));
  }
}

TEST_F(PasswordMode, ProviderFailuresRaiseTheCallsMessage) {
  // A salt shorter than the key's is refused.
  const RuntimeError shortSalt =
      raised([&] { m_crypto.DecryptString("data", QStringLiteral("pw")); });
  EXPECT_EQ(shortSalt.number(), signedCode(cryptoapi::NTE_BAD_LEN));
  EXPECT_EQ(shortSalt.description(), "DLL error code shown above. Could not set the SALT.");
  EXPECT_EQ(shortSalt.source(), "clsCryptoAPIandCompression");

  // Without a session the first call, the hash, fails.
  clsCryptoAPIandCompression closed;
  // The provider handle is still 0, so the operation stops before a key or salt exists.
  const RuntimeError noSession =
      raised([&] { closed.EncryptString("data", QStringLiteral("pw")); });
  EXPECT_EQ(noSession.number(), signedCode(cryptoapi::NTE_BAD_UID));
  EXPECT_EQ(noSession.description(),
            "DLL error code shown above. Could not create a Hash Object (CryptCreateHash API)");
}

TEST_F(PasswordMode, FileCarriesItsSaltBehindTheCipherText) {
  const QByteArray source = allByteValues() + QByteArray("tail");
  writeFile("plain.bin", source);
  m_crypto.EncryptFile(path("plain.bin"), path("cipher.bin"), QStringLiteral("pw"));
  const QByteArray file = readFile("cipher.bin");
  const int t = static_cast<int>(cryptoapi::kRc4SaltLength) + 1;
  // The layout is cipher text, salt with its NUL, then one count byte: the 260 source bytes give a
  // file of 260 + t + 1 bytes.
  ASSERT_EQ(file.size(), source.size() + t + 1);
  // The last byte counts the trailer bytes before it, so a reader can find where the cipher text
  // ends.
  EXPECT_EQ(static_cast<quint8>(file.back()), t);
  EXPECT_EQ(file[file.size() - 2], '\0');
  EXPECT_EQ(file.mid(source.size(), t), m_crypto.ValueSALT());
  // The payload is the cipher text of the source under that salt.
  m_crypto.ValueSALT(file.mid(source.size(), t));
  EXPECT_EQ(m_crypto.DecryptString(file.left(source.size()), QStringLiteral("pw")), source);

  // Emptied so that decryption can succeed only with the salt taken from the file.
  m_crypto.ValueSALT(QByteArray());
  writeFile("restored.bin", QByteArray(5000, 'x'));  // longer than the result
  m_crypto.DecryptFile(path("cipher.bin"), path("restored.bin"), QStringLiteral("pw"));
  EXPECT_EQ(readFile("restored.bin"), source);
  EXPECT_EQ(m_crypto.ValueSALT(), file.mid(source.size(), t));

  // The old 5000 bytes outnumber the new ones, so the size check shows that none of them remain at
  // the end.
  writeFile("cipher2.bin", QByteArray(5000, 'y'));
  m_crypto.EncryptFile(path("plain.bin"), path("cipher2.bin"), QStringLiteral("pw"));
  EXPECT_EQ(readFile("cipher2.bin").size(), source.size() + t + 1);

  // The file holds no check of the password, so a wrong one still writes a result of full length.
  m_crypto.DecryptFile(path("cipher.bin"), path("wrong.bin"), QStringLiteral("other"));
  const QByteArray wrong = readFile("wrong.bin");
  EXPECT_EQ(wrong.size(), source.size());
  EXPECT_NE(wrong, source);
}

TEST_F(PasswordMode, UnusableSourcesRaiseAndLeaveTheDestination) {
  writeFile("empty.bin", QByteArray());
  // Its last byte asks for 5 trailer bytes, but only 2 precede it, so it cannot be split into
  // cipher text and salt.
  writeFile("short.bin", QByteArray("ab\x05", 3));  // counts 5 trailer bytes before it
  writeFile("dest.bin", QByteArray("keep me"));
  struct Case {
    const char* what;
    std::function<void()> run;
    long number;
  };
  // The error numbers tell a missing, an empty and a malformed source apart.
  const Case cases[] = {
      {"encrypt missing",
       [&] { m_crypto.EncryptFile(path("missing.bin"), path("dest.bin"), QStringLiteral("pw")); },
       53},
      {"encrypt empty",
       [&] { m_crypto.EncryptFile(path("empty.bin"), path("dest.bin"), QStringLiteral("pw")); },
       62},
      {"decrypt missing",
       [&] { m_crypto.DecryptFile(path("missing.bin"), path("dest.bin"), QStringLiteral("pw")); },
       53},
      {"decrypt empty",
       [&] { m_crypto.DecryptFile(path("empty.bin"), path("dest.bin"), QStringLiteral("pw")); },
       62},
      {"decrypt not a trailer file",
       [&] { m_crypto.DecryptFile(path("short.bin"), path("dest.bin"), QStringLiteral("pw")); },
       321},
      {"decrypt not a trailer file to a new destination",
       [&] { m_crypto.DecryptFile(path("short.bin"), path("new.bin"), QStringLiteral("pw")); },
       321},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raised(c.run).number(), c.number) << c.what;
    // The old content survives each failure, so the source has to be checked before the
    // destination is opened for writing.
    EXPECT_EQ(readFile("dest.bin"), "keep me") << c.what;
  }
  // A failed decryption must not leave a new, empty destination behind either.
  EXPECT_FALSE(exists("new.bin"));
}

TEST_F(PasswordMode, KeyLengthKeepsTheAllowedLengths) {
  EXPECT_EQ(m_crypto.KeyLength(), 0);
  const struct {
    qint32 set;
    qint32 read;
  } cases[] = {{2048, 2048}, {768, 512},   {0, 512},     {-1, 512},      {512, 512},
               {1024, 1024}, {4096, 4096}, {8192, 8192}, {16384, 16384}, {16385, 512}};
  for (const auto& c : cases) {
    m_crypto.KeyLength(c.set);
    EXPECT_EQ(m_crypto.KeyLength(), c.read) << c.set;
  }
}

TEST_F(PasswordMode, KeyBlobPropertiesClearEachOther) {
  m_crypto.ValuePublicPrivateKey("private");
  EXPECT_EQ(m_crypto.ValuePublicPrivateKey(), "private");
  m_crypto.ValuePublicKey("public");
  EXPECT_EQ(m_crypto.ValuePublicKey(), "public");
  EXPECT_TRUE(m_crypto.ValuePublicPrivateKey().isEmpty());
  m_crypto.ValuePublicPrivateKey("private again");
  EXPECT_TRUE(m_crypto.ValuePublicKey().isEmpty());

  // The lengths are explicit so that the leading NUL counts as data; these two properties take any
  // bytes and clear nothing.
  m_crypto.ValueSessionKey(QByteArray("\0\1", 2));
  m_crypto.ValueSignature(QByteArray("\xff", 1));
  EXPECT_EQ(m_crypto.ValueSessionKey(), QByteArray("\0\1", 2));
  EXPECT_EQ(m_crypto.ValueSignature(), QByteArray("\xff", 1));
}

TEST_F(PasswordMode, SessionsEndOnceAndShareTheContainer) {
  // A second object opens the container the first one created.
  clsCryptoAPIandCompression second;
  second.SessionStart();
  const QByteArray cipher = second.EncryptString("shared", QStringLiteral("pw"));
  // The password and the container are the same for both objects, so the salt is all that has to
  // be handed over.
  m_crypto.ValueSALT(second.ValueSALT());
  EXPECT_EQ(m_crypto.DecryptString(cipher, QStringLiteral("pw")), "shared");

  second.SessionEnd();
  // The first call zeroed the handles, so the second finds nothing to release.
  second.SessionEnd();
  EXPECT_EQ(raised([&] { second.EncryptString("x", QStringLiteral("pw")); }).number(),
            signedCode(cryptoapi::NTE_BAD_UID));

  // Ending a session that was never started must do nothing, because the destructor calls
  // SessionEnd too.
  clsCryptoAPIandCompression neverStarted;
  neverStarted.SessionEnd();
  neverStarted.SessionEnd();
}

}  // namespace
