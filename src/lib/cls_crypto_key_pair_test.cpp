// Key pairs, key-pair encryption, signatures and the provider list of
// clsCryptoAPIandCompression.
#include <gtest/gtest.h>

#include "lib/cls_crypto_api_and_compression.h"
#include "lib/crypto_class_test_support.h"

namespace {

// Runs clsCryptoAPIandCompression through key-pair generation, export and import, encryption,
// signing and the file forms, and compares exact sizes, error numbers and message texts. The
// fixtures open a session on their own key container, and KeyPair and SignaturePair then generate
// a pair, so their test bodies start with a usable one. Encryption and signing leave their session
// key or signature in a Value property that the matching decryption or check reads, so a second
// object must be given that value first. The file forms carry it behind the payload instead.
const QString kKeyLengthMessage = QStringLiteral(
    "Using key length of: %1 using this CSP: Microsoft Enhanced Cryptographic "
    "Provider v1.0");
const QString kBadSignature = QStringLiteral(
    "DLL error code shown above. Bad signature.  This might be because the data has changed, or "
    "the wrong public key was used to check the signature.");

// A session with a key pair of the default length (1024 bits) made for the test.
class KeyPair : public CryptoClassTest {
 protected:
  // The base SetUp has to come first because it opens the session; Generate_KeyPair raises without
  // one.
  void SetUp() override {
    CryptoClassTest::SetUp();
    // By the time SetUp runs the derived object is complete, so the virtual call reaches
    // SignaturePair's override and makes a signature pair there.
    m_crypto.Generate_KeyPair(exchangePair());
  }
  virtual bool exchangePair() const { return true; }
};

// The same with a signature pair.
class SignaturePair : public KeyPair {
 protected:
  bool exchangePair() const override { return false; }
};

TEST_F(CryptoClassTest, GenerateKeyPairShowsTheKeyLengthFirst) {
  clsCryptoAPIandCompression closed;  // no session: the generation then fails
  const RuntimeError error = raised([&] { closed.Generate_KeyPair(true); });
  EXPECT_EQ(error.description(),
            "DLL error code shown above. Could not generate public/private key pair");
  EXPECT_EQ(error.number(), signedCode(cryptoapi::NTE_BAD_UID));
  // An assertion that stops the test, as the lines below index into the list. The box appears
  // although the generation fails afterwards.
  ASSERT_EQ(m_boxes.shown.size(), 1u);
  // No KeyLength was set on this object, and the message then shows 0 rather than the default
  // number of bits.
  EXPECT_EQ(m_boxes.shown[0].text, kKeyLengthMessage.arg(0));
  EXPECT_EQ(m_boxes.shown[0].buttons, MsgBoxStyle::vbOKOnly);
  EXPECT_TRUE(m_boxes.shown[0].title.isEmpty());  // the program's own title

  m_crypto.KeyLength(512);
  m_crypto.Generate_KeyPair(false);
  ASSERT_EQ(m_boxes.shown.size(), 2u);
  EXPECT_EQ(m_boxes.shown[1].text, kKeyLengthMessage.arg(512));
  m_crypto.SignString_KeyPair("data");
  // An RSA signature is as long as the key: 512 bits / 8 = 64 bytes.
  EXPECT_EQ(m_crypto.ValueSignature().size(), 64);
}

TEST_F(KeyPair, EncryptsUnderAFreshSessionKeyEachTime) {
  // Plain text, every byte value including zero, and no bytes at all.
  const QByteArray texts[] = {QByteArray("message"), allByteValues(), QByteArray()};
  for (const QByteArray& text : texts) {
    const QByteArray cipher = m_crypto.EncryptString_KeyPair(text);
    // The cipher text gains no padding, so an empty text gives an empty cipher while a session key
    // is still produced.
    EXPECT_EQ(cipher.size(), text.size());
    EXPECT_EQ(m_crypto.ValueSessionKey().size(), 12 + 128);  // SIMPLEBLOB of a 1024-bit pair
    // Decryption uses the session key left by the encryption just above; another encryption in
    // between would replace it.
    EXPECT_EQ(m_crypto.DecryptString_KeyPair(cipher), text);
  }
  const QByteArray first = m_crypto.EncryptString_KeyPair("same");
  const QByteArray firstBlob = m_crypto.ValueSessionKey();
  const QByteArray second = m_crypto.EncryptString_KeyPair("same");
  EXPECT_NE(second, first);
  EXPECT_NE(m_crypto.ValueSessionKey(), firstBlob);

  // The array forms change the caller's array in place instead of returning a result.
  QByteArray bytes = allByteValues();
  m_crypto.EncryptByteArray_KeyPair(bytes);
  EXPECT_NE(bytes, allByteValues());
  m_crypto.DecryptByteArray_KeyPair(bytes);
  EXPECT_EQ(bytes, allByteValues());
}

TEST_F(KeyPair, ExportsAndImportsWithItsPassword) {
  m_crypto.Export_KeyPair(QStringLiteral("key password"));
  const QByteArray publicBlob = m_crypto.ValuePublicKey();
  const QByteArray privateBlob = m_crypto.ValuePublicPrivateKey();
  EXPECT_EQ(publicBlob.size(), 8 + 12 + 128);
  // A header of 8, the RSA header of 12, the modulus of 128, five half-length numbers of 64 and
  // the private exponent of 128 make 596 bytes. The password does not change the length.
  EXPECT_EQ(privateBlob.size(), 8 + 12 + 128 + 5 * 64 + 128);
  const QByteArray cipher = m_crypto.EncryptString_KeyPair("for the pair");
  // Kept because the cipher text can be read only with this session key, and the other object
  // starts without it.
  const QByteArray sessionBlob = m_crypto.ValueSessionKey();

  // Another user's session takes the pair from the private blob.
  QTemporaryDir otherKeys;
  // The folder is set by a free function and not on an object, so it has to change before the
  // other session starts.
  cryptoapi::setKeyContainerFolder(otherKeys.path());
  clsCryptoAPIandCompression other;
  other.SessionStart();
  other.ValuePublicPrivateKey(privateBlob);
  const RuntimeError wrong = raised([&] { other.Import_KeyPair(QStringLiteral("guess"), true); });
  EXPECT_EQ(wrong.description(),
            "DLL error code shown above. Could not import the PublicPrivate key.  Most likely an "
            "incorrect private key password was entered.");
  EXPECT_EQ(wrong.number(), signedCode(cryptoapi::NTE_BAD_DATA));
  other.ValueSessionKey(sessionBlob);
  // No key pair is held after the failed import, so the session key cannot be unwrapped.
  EXPECT_EQ(raised([&] { other.DecryptString_KeyPair(cipher); }).description(),
            "DLL error code shown above. Could not import the session key during key pair "
            "decryption.  Most likely an incorrect private key was used, thus it could not "
            "decrypt the session key.");

  // The private blob is not set again: the failed import left it in place, and only the password
  // differs.
  other.Import_KeyPair(QStringLiteral("key password"), true);
  other.ValueSessionKey(sessionBlob);
  EXPECT_EQ(other.DecryptString_KeyPair(cipher), "for the pair");
  other.SessionEnd();
}

TEST_F(KeyPair, ImportNeedsOneOfTheBlobs) {
  const RuntimeError error = raised([&] { m_crypto.Import_KeyPair(QStringLiteral("pw"), false); });
  // This is 0x80040001, one above the base 0x80040000 of interface-defined errors, and not a
  // provider code like those in the other tests.
  EXPECT_EQ(error.number(), -2147221503);
  EXPECT_EQ(error.description(), "One of the ValueXXXKey properties must hold a valid key");
  // The pair and its keySpec are untouched: encryption still finds the exchange pair.
  const QByteArray cipher = m_crypto.EncryptString_KeyPair("still here");
  EXPECT_EQ(m_crypto.DecryptString_KeyPair(cipher), "still here");
}

TEST_F(KeyPair, OperationsBeforeAnyPairRaiseTheirMessage) {
  clsCryptoAPIandCompression fresh;
  fresh.SessionStart();
  // This session uses the same container folder as m_crypto, yet the pair generated there does not
  // serve an object that has neither generated nor imported one.
  const RuntimeError error = raised([&] { fresh.EncryptString_KeyPair("text"); });
  EXPECT_EQ(error.description(),
            "DLL error code shown above. Could not obtain public key for use in key pair "
            "encryption");
  EXPECT_EQ(error.number(), signedCode(cryptoapi::NTE_BAD_KEY));
}

TEST_F(SignaturePair, SignsAndValidatesStringsAndArrays) {
  // The length is given because the text holds a zero byte, where the constructor would otherwise
  // stop: 7 + 1 + 5 = 13.
  const QByteArray text("signed \0 text", 13);
  EXPECT_EQ(m_crypto.SignString_KeyPair(text), text);
  EXPECT_EQ(m_crypto.ValueSignature().size(), 128);
  // A valid signature hands the text back; a bad one raises, so there is no result to test for
  // failure.
  EXPECT_EQ(m_crypto.ValidateString_KeyPair(text), text);

  QByteArray changed = text;
  // Index 3 is the n of "signed"; one changed letter must be enough to break the signature.
  changed[3] = 'N';
  const RuntimeError bad = raised([&] { m_crypto.ValidateString_KeyPair(changed); });
  EXPECT_EQ(bad.number(), signedCode(cryptoapi::NTE_BAD_SIGNATURE));
  // NTE_BAD_SIGNATURE is 0x80090006, which read as a signed 32-bit number is -2146893818.
  EXPECT_EQ(bad.number(), -2146893818);
  EXPECT_EQ(bad.description(), kBadSignature);

  QByteArray bytes = allByteValues();
  m_crypto.SignByteArray_KeyPair(bytes);
  EXPECT_EQ(bytes, allByteValues());
  m_crypto.ValidateByteArray_KeyPair(bytes);
  EXPECT_EQ(bytes, allByteValues());
}

TEST_F(SignaturePair, PublicKeyAloneChecksSignatures) {
  // The signature exists only after signing, so the lambda does both steps and lets the result be
  // const.
  const QByteArray signature = [&] {
    m_crypto.SignString_KeyPair("published");
    return m_crypto.ValueSignature();
  }();
  m_crypto.Export_KeyPair(QStringLiteral("pw"));
  const QByteArray publicBlob = m_crypto.ValuePublicKey();

  clsCryptoAPIandCompression checker;
  checker.SessionStart();
  // Only the public blob and the signature pass to the checker, never the private key.
  checker.ValuePublicKey(publicBlob);
  checker.Import_KeyPair(QString(), false);  // no password needed for a public key
  checker.ValueSignature(signature);
  EXPECT_EQ(checker.ValidateString_KeyPair("published"), "published");
  EXPECT_EQ(raised([&] { checker.ValidateString_KeyPair("Published"); }).description(),
            kBadSignature);
}

TEST_F(SignaturePair, SignedFileCarriesItsSignature) {
  const QByteArray source = allByteValues();
  writeFile("data.bin", source);
  m_crypto.SignFile_KeyPair(path("data.bin"), path("signed.bin"));
  const QByteArray file = readFile("signed.bin");
  // 256 bytes of payload, 128 of signature and one length byte give 385.
  ASSERT_EQ(file.size(), source.size() + 128 + 1);
  // Without the cast, 128 would read as -128 where char is signed.
  EXPECT_EQ(static_cast<quint8>(file.back()), 128);
  EXPECT_EQ(file.left(source.size()), source);
  const QByteArray signature = file.mid(source.size(), 128);
  EXPECT_EQ(signature, m_crypto.ValueSignature());

  // Emptied so that the signature compared below can have come only from the file.
  m_crypto.ValueSignature(QByteArray());
  // Longer than the 256 bytes to be written, so leftovers of the old content would show.
  writeFile("checked.bin", QByteArray(1000, 'o'));
  m_crypto.ValidateFile_KeyPair(path("signed.bin"), path("checked.bin"));
  EXPECT_EQ(readFile("checked.bin"), source);
  EXPECT_EQ(m_crypto.ValueSignature(), signature);

  QByteArray tampered = file;
  // Flips the lowest bit of a payload byte, 7 to 6. Signature and length byte stay intact, so the
  // file still splits properly and only the check fails.
  tampered[7] = static_cast<char>(tampered[7] ^ 1);
  writeFile("tampered.bin", tampered);
  EXPECT_EQ(raised([&] {
              m_crypto.ValidateFile_KeyPair(path("tampered.bin"), path("out.bin"));
            }).description(),
            kBadSignature);
  EXPECT_FALSE(exists("out.bin"));
}

TEST_F(KeyPair, EncryptedFileCarriesItsSessionKey) {
  const QByteArray source = QByteArray("file content ") + allByteValues();
  writeFile("data.bin", source);
  m_crypto.EncryptFile_KeyPair(path("data.bin"), path("cipher.bin"));
  const QByteArray file = readFile("cipher.bin");
  // The payload is 13 + 256 = 269 bytes; with the session key of 12 + 128 = 140 and the length
  // byte the file has 410.
  ASSERT_EQ(file.size(), source.size() + 140 + 1);
  EXPECT_EQ(static_cast<quint8>(file.back()), 140);
  EXPECT_EQ(file.mid(source.size(), 140), m_crypto.ValueSessionKey());

  m_crypto.ValueSessionKey(QByteArray());
  // Again longer than the 269 bytes that replace it.
  writeFile("plain.bin", QByteArray(2000, 'o'));
  m_crypto.DecryptFile_KeyPair(path("cipher.bin"), path("plain.bin"));
  EXPECT_EQ(readFile("plain.bin"), source);
}

TEST_F(CryptoClassTest, TrailersLongerThan255BytesAreRefusedBeforeWriting) {
  // With 2048 bits a signature takes 256 bytes and a session key 268, both too long for one length
  // byte.
  m_crypto.KeyLength(2048);
  m_crypto.Generate_KeyPair(true);
  m_crypto.Generate_KeyPair(false);  // both pairs of the container: 2048 bits
  writeFile("data.bin", "data");
  writeFile("dest.bin", "old destination");
  // The element type is spelled out because each lambda has a type of its own.
  for (const auto& operation : std::initializer_list<std::function<void()>>{
           [&] { m_crypto.EncryptFile_KeyPair(path("data.bin"), path("dest.bin")); },
           [&] { m_crypto.SignFile_KeyPair(path("data.bin"), path("dest.bin")); },
           [&] { m_crypto.EncryptFile_KeyPair(path("data.bin"), path("new.bin")); }}) {
    const RuntimeError error = raised(operation);
    EXPECT_EQ(error.number(), 5);
    EXPECT_TRUE(error.description().contains(QStringLiteral("255"))) << error.what();
    EXPECT_EQ(readFile("dest.bin"), "old destination");
  }
  EXPECT_FALSE(exists("new.bin"));
  // The byte-string forms have no length byte and still work.
  EXPECT_EQ(m_crypto.ValueSessionKey().size(), 12 + 256);
  const QByteArray cipher = m_crypto.EncryptString_KeyPair("long key");
  EXPECT_EQ(m_crypto.DecryptString_KeyPair(cipher), "long key");
}

TEST_F(CryptoClassTest, KeyPairFilesThatAreNoTrailerFileAreRefused) {
  writeFile("empty.bin", QByteArray());
  // The last byte claims a trailer of 255 bytes in a file of 4, so the payload length would be 4 -
  // 1 - 255 = -252.
  writeFile("short.bin", QByteArray("abc\xff", 4));
  writeFile("dest.bin", "keep me");
  const struct {
    const char* what;
    std::function<void(const QString&)> run;
  } operations[] = {
      {"decrypt", [&](const QString& s) { m_crypto.DecryptFile_KeyPair(s, path("dest.bin")); }},
      {"validate", [&](const QString& s) { m_crypto.ValidateFile_KeyPair(s, path("dest.bin")); }},
  };
  for (const auto& op : operations) {
    // The three faults keep separate numbers: 62 for an empty file, 321 for a wrong layout and 53
    // for a missing one.
    EXPECT_EQ(raised([&] { op.run(path("empty.bin")); }).number(), 62) << op.what;
    EXPECT_EQ(raised([&] { op.run(path("short.bin")); }).number(), 321) << op.what;
    EXPECT_EQ(raised([&] { op.run(path("missing.bin")); }).number(), 53) << op.what;
    EXPECT_EQ(readFile("dest.bin"), "keep me") << op.what;
  }
}

TEST(ListAvailableProviders, ListsTheProviderWithoutASession) {
  clsCryptoAPIandCompression crypto;
  // The entry ends with a carriage return and line feed even though it is the last.
  EXPECT_EQ(crypto.ListAvailableProviders(),
            "Microsoft Enhanced Cryptographic Provider v1.0 1\r\n");
}

}  // namespace
