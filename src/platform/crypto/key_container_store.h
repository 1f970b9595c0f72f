// The user's key containers on disk: one folder per container, one file per key pair.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

#include "platform/crypto/rsa_key.h"

namespace keystore {

enum class Result { Ok, Missing, Exists, BadName, Failed };

// The folder of all containers; created with mode 0700 when first needed.
QString folder();
void setFolder(const QString& folder);

// A container name is stored percent-encoded; empty means "Default". Names longer than 255
// bytes are refused (BadName).
Result createContainer(const QByteArray& name);
Result openContainer(const QByteArray& name);
Result deleteContainer(const QByteArray& name);

struct StoredKey {
  std::shared_ptr<const RsaKey> key;
  bool exportable = false;
};

// keySpec 1 (exchange) or 2 (signature). The file is written whole, mode 0600.
Result saveKeyPair(const QByteArray& name, std::uint32_t keySpec, const RsaKey& key,
                   bool exportable);
// Missing when the container holds no key pair of that keySpec.
Result loadKeyPair(const QByteArray& name, std::uint32_t keySpec, StoredKey& out);

}  // namespace keystore
