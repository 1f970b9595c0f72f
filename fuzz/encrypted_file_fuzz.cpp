// Fuzz target: files read by the cryptography class's file decryption and signature check.
//   Input: one byte choosing the operation, then the file's bytes:
//     0 DecryptFile (password), 1 DecryptFile_KeyPair, 2 ValidateFile_KeyPair: the bytes are
//       the file read;
//     3 EncryptFile, 4 EncryptFile_KeyPair, 5 SignFile_KeyPair: the bytes are the source, whose
//       output is read back, and then read back once more with one byte changed.
//   Checks: no crash; a file that is refused leaves the destination as it was; a decrypted file
//   is as long as its payload; what was encrypted or signed comes back; a changed signed file
//   is refused.
#include "fuzz/fuzz_check.h"
#include "lib/cls_crypto_api_and_compression.h"
#include "platform/crypto/crypto_api.h"
#include "platform/forms/message_service.h"
#include "base/runtime_error.h"

#include <functional>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("fuzz");

// One session with an exchange key pair and one with a signature key pair, made once.
struct Sessions {
  Sessions() {
    cryptoapi::setKeyContainerFolder(fuzz::workPath("keys"));
    ScriptedMessages quiet;  // Generate_KeyPair shows the key length first
    exchange.SessionStart();
    exchange.Generate_KeyPair(true);
    signature.SessionStart();
    signature.Generate_KeyPair(false);
  }
  clsCryptoAPIandCompression exchange;
  clsCryptoAPIandCompression signature;
};

Sessions& sessions() {
  static Sessions s;
  return s;
}

// Runs a reading operation on `file`: when it raises, the destination must be as it was.
// Gives the destination's bytes when it did not raise.
std::optional<QByteArray> readBack(
    const QByteArray& file, const std::function<void(const QString&, const QString&)>& read) {
  const fuzz::ReadFiles files(file);
  try {
    read(files.source, files.destination);
  } catch (const RuntimeError&) {
    FUZZ_CHECK(files.destinationUntouched());
    return std::nullopt;
  }
  return files.destinationBytes();
}

qsizetype payloadLength(const QByteArray& file) {
  return file.size() - 1 - static_cast<std::uint8_t>(file.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Sessions& s = sessions();
  const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
  const auto decrypt = [&](const QString& from, const QString& to) {
    s.exchange.DecryptFile(from, to, kPassword);
  };
  const auto decryptKeyPair = [&](const QString& from, const QString& to) {
    s.exchange.DecryptFile_KeyPair(from, to);
  };
  const auto validate = [&](const QString& from, const QString& to) {
    s.signature.ValidateFile_KeyPair(from, to);
  };
  const std::function<void(const QString&, const QString&)> readers[] = {decrypt, decryptKeyPair,
                                                                         validate};
  const int operation = data[0] % 6;
  if (operation < 3) {
    const std::optional<QByteArray> out = readBack(bytes, readers[operation]);
    if (out) {
      FUZZ_CHECK(out->size() == payloadLength(bytes));
      if (operation == 2) FUZZ_CHECK(*out == bytes.left(payloadLength(bytes)));
    }
    return 0;
  }

  // Write a file from the bytes, read it back, then read it back changed.
  if (bytes.isEmpty()) return 0;  // an empty source is refused before anything is written
  const QString source = fuzz::workPath("plain.bin");
  const QString written = fuzz::workPath("written.bin");
  fuzz::putFile(source, bytes);
  if (operation == 3) s.exchange.EncryptFile(source, written, kPassword);
  if (operation == 4) s.exchange.EncryptFile_KeyPair(source, written);
  if (operation == 5) s.signature.SignFile_KeyPair(source, written);
  const QByteArray file = fuzz::fileBytes(written).value_or(QByteArray());
  FUZZ_CHECK(payloadLength(file) == bytes.size());
  const int reader = operation - 3;
  FUZZ_CHECK(readBack(file, readers[reader]) == bytes);

  QByteArray changed = file;
  const qsizetype at = static_cast<qsizetype>(data[size - 1]) * 7919 % changed.size();
  changed[at] = static_cast<char>(changed[at] ^ (1 << (size % 8)));
  const std::optional<QByteArray> out = readBack(changed, readers[reader]);
  if (operation == 5) FUZZ_CHECK(!out.has_value());
  if (out) FUZZ_CHECK(out->size() == payloadLength(changed));
  return 0;
}
