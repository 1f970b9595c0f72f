// Overwrites key material before its memory is released.
#pragma once

#include <QByteArray>

#include <openssl/crypto.h>

// Clears the bytes of a buffer that held a secret, then empties it.
inline void secureWipe(QByteArray& bytes) {
  if (!bytes.isEmpty() && !bytes.isDetached()) {
    bytes.clear();  // another copy still holds the bytes; only its last holder can wipe them
    return;
  }
  if (!bytes.isEmpty()) OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
  bytes.clear();
}
