// Destroys a provider hash object when the operation that made it ends, raised or not.
#pragma once

#include "platform/crypto/crypto_api.h"

// Owns one hash handle for the length of a scope.
struct CryptHashGuard {
  cryptoapi::HCRYPTHASH handle = 0;

  CryptHashGuard() = default;
  CryptHashGuard(const CryptHashGuard&) = delete;
  CryptHashGuard& operator=(const CryptHashGuard&) = delete;
  ~CryptHashGuard() {
    if (handle != 0) cryptoapi::CryptDestroyHash(handle);
  }
};
