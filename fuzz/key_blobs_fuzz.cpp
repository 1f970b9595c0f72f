// Fuzz target: key blobs imported by the provider (PUBLICKEYBLOB, PRIVATEKEYBLOB, SIMPLEBLOB).
//   Input: one byte of options (bits 0-1 the key that unwraps the blob: none, a password key,
//   an RSA key pair; bit 2 CRYPT_EXPORTABLE), then the blob.
//   Checks: no crash; the same blob gets the same answer and the same error every time; a public
//   or private key blob that is taken exports as the same bytes (its reserved field 0); a
//   session key that is taken is the same key once wrapped again and taken again.
#include "fuzz/fuzz_check.h"
#include "platform/crypto/crypto_api.h"

using namespace cryptoapi;

namespace {

struct Keys {
  Keys() {
    if (!CryptAcquireContextA(&prov, nullptr, MS_ENHANCED_PROV_A, PROV_RSA_FULL,
                              CRYPT_VERIFYCONTEXT))
      std::abort();
    HCRYPTHASH hash = 0;
    const QByteArray password("fuzz");
    if (!CryptCreateHash(prov, CALG_SHA1, 0, 0, &hash) ||
        !CryptHashData(hash, reinterpret_cast<const BYTE*>(password.constData()),
                       static_cast<DWORD>(password.size()), 0) ||
        !CryptDeriveKey(prov, CALG_RC4, hash, CRYPT_EXPORTABLE, &passwordKey) ||
        !CryptGenKey(prov, AT_KEYEXCHANGE, (512u << 16) | CRYPT_EXPORTABLE, &pair))
      std::abort();
    CryptDestroyHash(hash);
  }
  HCRYPTPROV prov = 0;
  HCRYPTKEY passwordKey = 0;
  HCRYPTKEY pair = 0;
};

Keys& keys() {
  static Keys k;
  return k;
}

struct Import {
  bool taken = false;
  DWORD error = 0;
  HCRYPTKEY key = 0;
};

Import import(const QByteArray& blob, HCRYPTKEY unwrap, DWORD flags) {
  Import r;
  SetLastError(0);
  r.taken = CryptImportKey(keys().prov, reinterpret_cast<const BYTE*>(blob.constData()),
                           static_cast<DWORD>(blob.size()), unwrap, flags, &r.key);
  r.error = r.taken ? 0 : GetLastError();
  return r;
}

QByteArray exported(HCRYPTKEY key, HCRYPTKEY with, DWORD type) {
  DWORD length = 0;
  FUZZ_CHECK(CryptExportKey(key, with, type, 0, nullptr, &length));
  QByteArray blob(static_cast<qsizetype>(length), '\0');
  FUZZ_CHECK(CryptExportKey(key, with, type, 0, reinterpret_cast<BYTE*>(blob.data()), &length));
  blob.truncate(static_cast<qsizetype>(length));
  return blob;
}

QByteArray encrypted(HCRYPTKEY key) {
  QByteArray text("the same key encrypts alike");
  DWORD length = static_cast<DWORD>(text.size());
  FUZZ_CHECK(CryptEncrypt(key, 0, true, 0, reinterpret_cast<BYTE*>(text.data()), &length, length));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Keys& k = keys();
  const HCRYPTKEY unwrapKeys[] = {0, k.passwordKey, k.pair, 0};
  const HCRYPTKEY unwrap = unwrapKeys[data[0] & 3];
  const DWORD flags = (data[0] & 4) ? CRYPT_EXPORTABLE : 0;
  const QByteArray blob = fuzz::bytesOf(data + 1, size - 1);

  const Import first = import(blob, unwrap, flags);
  const Import second = import(blob, unwrap, flags);
  FUZZ_CHECK(first.taken == second.taken && first.error == second.error);
  if (!first.taken) return 0;

  QByteArray asExported = blob;
  asExported[2] = asExported[3] = '\0';  // BLOBHEADER.reserved
  const int type = static_cast<std::uint8_t>(blob[0]);
  if (type == PUBLICKEYBLOB) {
    FUZZ_CHECK(exported(first.key, 0, PUBLICKEYBLOB) == asExported);
  } else if (type == PRIVATEKEYBLOB) {
    if (flags & CRYPT_EXPORTABLE && unwrap == k.passwordKey)
      FUZZ_CHECK(exported(first.key, k.passwordKey, PRIVATEKEYBLOB) == asExported);
  } else if (type == SIMPLEBLOB && (flags & CRYPT_EXPORTABLE)) {
    const Import again = import(exported(first.key, k.pair, SIMPLEBLOB), k.pair, flags);
    FUZZ_CHECK(again.taken);
    FUZZ_CHECK(encrypted(again.key) == encrypted(first.key));
    CryptDestroyKey(again.key);
  }
  CryptDestroyKey(first.key);
  CryptDestroyKey(second.key);
  return 0;
}
