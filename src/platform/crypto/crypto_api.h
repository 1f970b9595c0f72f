// A CryptoAPI-style cryptographic provider on OpenSSL 3: contexts with named key containers,
// SHA-1 hashes, RC4 keys, RSA key pairs, key blobs, signatures and random bytes.
//
// The provider is "Microsoft Enhanced Cryptographic Provider v1.0" of type PROV_RSA_FULL, the
// only one installed. Every call returns true on success; a call that fails returns false and
// sets the thread's last-error code (GetLastError), an NTE_* code or a system error code.
// Handles are 32-bit numbers, 0 meaning none.
//
// The provider's own choices:
// - Key containers persist per user: one folder per container (mode 0700) in the key-container
//   folder, holding one file per key keySpec (mode 0600) with the key pair as a PKCS #1 DER key.
//   The folder defaults to <generic data folder>/vantaro-tessel/key-containers and can be set
//   with setKeyContainerFolder(). A null or empty container name means the container "Default".
//   A context acquired with CRYPT_VERIFYCONTEXT has no container: its key pairs live in memory.
// - RC4 keys are 40 to 128 bits, 128 by default. Each has a salt of kRc4SaltLength (11) bytes,
//   all 0 until KP_SALT sets it (none with CRYPT_NO_SALT). The RC4 key schedule is run on the
//   key bytes followed by the salt bytes. KP_SALT takes an explicit length: it needs at least the
//   salt length and uses the first kRc4SaltLength bytes.
// - A key derived from a hash takes the first bytes of the hash value as its key bytes.
// - RC4 is implemented here (rc4.h), so the legacy OpenSSL provider is not needed.
//   CryptEncrypt and CryptDecrypt carry the key stream on between calls until Final is true;
//   after a final call, and after the salt is set, the next call starts the stream afresh.
// - RSA key pairs: 512 to 16384 bits in steps of 8, 1024 by default, public exponent 65537.
//   An imported RSA key is checked for what its blob fixes, the same way for the same bytes every
//   time: an odd modulus of bitlen bits, an odd public exponent above 1, and for a key pair the
//   modulus, exponents and coefficient that the two primes give. Primality is not tested.
// - Blobs use the published layouts. Every field is little-endian, the big numbers too (least
//   significant byte first), each padded to its fixed size:
//     BLOBHEADER (8): bType (1), bVersion = 2 (1), reserved = 0 (2), aiKeyAlg (4)
//     PUBLICKEYBLOB: BLOBHEADER, RSAPUBKEY (12): magic "RSA1", bitlen, pubexp; modulus (k)
//     PRIVATEKEYBLOB: BLOBHEADER, RSAPUBKEY with magic "RSA2", modulus (k), prime1 (h),
//       prime2 (h), exponent1 (h), exponent2 (h), coefficient (h), privateExponent (k)
//     SIMPLEBLOB: BLOBHEADER, algid of the wrapping RSA key (4), the RC4 key bytes encrypted
//       with PKCS #1 v1.5 type 2 padding (k)
//   with k = bitlen / 8 and h = bitlen / 16, rounded up. A PRIVATEKEYBLOB is only exported
//   encrypted: everything after its BLOBHEADER is RC4-encrypted with the export key, from the
//   start of that key's stream. A SIMPLEBLOB carries the key bytes only, not the salt.
// - Signatures are PKCS #1 v1.5 over the SHA-1 DigestInfo, little-endian like the blobs. The
//   description text of CryptSignHashA and CryptVerifySignatureA is accepted and not used.
// - A key pair generated or imported with its private part in a context with a container
//   replaces that container's key pair of its keySpec (AT_KEYEXCHANGE for CALG_RSA_KEYX,
//   AT_SIGNATURE for CALG_RSA_SIGN).
#pragma once

#include <QString>

#include <cstdint>

namespace cryptoapi {

using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using ALG_ID = std::uint32_t;
using HCRYPTPROV = std::uint32_t;
using HCRYPTKEY = std::uint32_t;
using HCRYPTHASH = std::uint32_t;

inline constexpr const char* MS_ENHANCED_PROV_A = "Microsoft Enhanced Cryptographic Provider v1.0";
inline constexpr DWORD PROV_RSA_FULL = 1;

// CryptAcquireContextA flags.
inline constexpr DWORD CRYPT_NEWKEYSET = 0x8;
inline constexpr DWORD CRYPT_DELETEKEYSET = 0x10;
inline constexpr DWORD CRYPT_VERIFYCONTEXT = 0xF0000000;

// Key flags; a key length in bits may sit in the upper 16 bits (0: the default length).
inline constexpr DWORD CRYPT_EXPORTABLE = 0x1;
inline constexpr DWORD CRYPT_NO_SALT = 0x10;

inline constexpr DWORD AT_KEYEXCHANGE = 1;
inline constexpr DWORD AT_SIGNATURE = 2;

inline constexpr ALG_ID CALG_SHA1 = 0x8004;
inline constexpr ALG_ID CALG_RC4 = 0x6801;
inline constexpr ALG_ID CALG_RSA_KEYX = 0xA400;
inline constexpr ALG_ID CALG_RSA_SIGN = 0x2400;

inline constexpr DWORD SIMPLEBLOB = 0x1;
inline constexpr DWORD PUBLICKEYBLOB = 0x6;
inline constexpr DWORD PRIVATEKEYBLOB = 0x7;
inline constexpr BYTE CUR_BLOB_VERSION = 2;

// Key parameters.
inline constexpr DWORD KP_SALT = 2;
inline constexpr DWORD KP_ALGID = 7;
inline constexpr DWORD KP_BLOCKLEN = 8;
inline constexpr DWORD KP_KEYLEN = 9;

// Hash parameters.
inline constexpr DWORD HP_ALGID = 1;
inline constexpr DWORD HP_HASHVAL = 2;
inline constexpr DWORD HP_HASHSIZE = 4;

inline constexpr DWORD kRc4SaltLength = 11;
inline constexpr DWORD kRc4DefaultBits = 128;
inline constexpr DWORD kRsaDefaultBits = 1024;

// Last-error codes.
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
inline constexpr DWORD NTE_BAD_UID = 0x80090001;   // not a provider context handle
inline constexpr DWORD NTE_BAD_HASH = 0x80090002;  // not a hash handle
inline constexpr DWORD NTE_BAD_KEY = 0x80090003;   // not a key handle, or the wrong kind of key
inline constexpr DWORD NTE_BAD_LEN = 0x80090004;
inline constexpr DWORD NTE_BAD_DATA = 0x80090005;
inline constexpr DWORD NTE_BAD_SIGNATURE = 0x80090006;
inline constexpr DWORD NTE_BAD_VER = 0x80090007;
inline constexpr DWORD NTE_BAD_ALGID = 0x80090008;
inline constexpr DWORD NTE_BAD_FLAGS = 0x80090009;
inline constexpr DWORD NTE_BAD_TYPE = 0x8009000A;
inline constexpr DWORD NTE_BAD_KEY_STATE = 0x8009000B;   // e.g. key not exportable
inline constexpr DWORD NTE_BAD_HASH_STATE = 0x8009000C;  // hash value already taken
inline constexpr DWORD NTE_NO_KEY = 0x8009000D;
inline constexpr DWORD NTE_NO_MEMORY = 0x8009000E;
inline constexpr DWORD NTE_EXISTS = 0x8009000F;
inline constexpr DWORD NTE_BAD_PROV_TYPE = 0x80090014;
inline constexpr DWORD NTE_BAD_KEYSET = 0x80090016;      // no such key container
inline constexpr DWORD NTE_KEYSET_NOT_DEF = 0x80090019;  // no such provider
inline constexpr DWORD NTE_PROV_TYPE_NO_MATCH = 0x8009001B;
inline constexpr DWORD NTE_BAD_KEYSET_PARAM = 0x8009001F;
inline constexpr DWORD NTE_FAIL = 0x80090020;  // the key-container folder could not be used

DWORD GetLastError();
void SetLastError(DWORD code);

bool CryptAcquireContextA(HCRYPTPROV* phProv, const char* szContainer, const char* szProvider,
                          DWORD dwProvType, DWORD dwFlags);
bool CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags);
bool CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer);

bool CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags,
                     HCRYPTHASH* phHash);
bool CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags);
bool CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen,
                       DWORD dwFlags);
bool CryptDestroyHash(HCRYPTHASH hHash);

bool CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags,
                    HCRYPTKEY* phKey);
bool CryptGenKey(HCRYPTPROV hProv, ALG_ID Algid, DWORD dwFlags, HCRYPTKEY* phKey);
bool CryptGetUserKey(HCRYPTPROV hProv, DWORD dwKeySpec, HCRYPTKEY* phUserKey);
bool CryptDestroyKey(HCRYPTKEY hKey);
// With pbData null, *pdwDataLen receives the length the value needs.
bool CryptGetKeyParam(HCRYPTKEY hKey, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen,
                      DWORD dwFlags);
// Unlike the published call, takes the length of pbData.
bool CryptSetKeyParam(HCRYPTKEY hKey, DWORD dwParam, const BYTE* pbData, DWORD dwDataLen,
                      DWORD dwFlags);

// RC4 keys only; hHash must be 0.
bool CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, bool Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen, DWORD dwBufLen);
bool CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, bool Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen);

// With pbData null, *pdwDataLen receives the blob's length.
bool CryptExportKey(HCRYPTKEY hKey, HCRYPTKEY hExpKey, DWORD dwBlobType, DWORD dwFlags,
                    BYTE* pbData, DWORD* pdwDataLen);
bool CryptImportKey(HCRYPTPROV hProv, const BYTE* pbData, DWORD dwDataLen, HCRYPTKEY hPubKey,
                    DWORD dwFlags, HCRYPTKEY* phKey);

// With pbSignature null, *pdwSigLen receives the signature's length.
bool CryptSignHashA(HCRYPTHASH hHash, DWORD dwKeySpec, const char* szDescription, DWORD dwFlags,
                    BYTE* pbSignature, DWORD* pdwSigLen);
bool CryptVerifySignatureA(HCRYPTHASH hHash, const BYTE* pbSignature, DWORD dwSigLen,
                           HCRYPTKEY hPubKey, const char* szDescription, DWORD dwFlags);

// With szProvName null, *pcbProvName receives the name's length with its terminating NUL.
bool CryptEnumProvidersA(DWORD dwIndex, DWORD* pdwReserved, DWORD dwFlags, DWORD* pdwProvType,
                         char* szProvName, DWORD* pcbProvName);

// The folder that holds the key containers of the user.
QString keyContainerFolder();
// Sets that folder (an empty path restores the default).
void setKeyContainerFolder(const QString& folder);

}  // namespace cryptoapi
