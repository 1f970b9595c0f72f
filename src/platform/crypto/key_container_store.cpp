// The user's key containers on disk.
#include "platform/crypto/key_container_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/crypto/key_blobs.h"
#include "platform/crypto/secure_wipe.h"

namespace keystore {
namespace {

// Four letters open every key file. The literal also has a terminating zero, so saving and loading
// both pass the length 4 explicitly to keep it out of the file format.
constexpr char kFileMagic[] = "VTKC";
constexpr std::uint32_t kExportableBit = 1;

// An empty path means that no override is set, and folder() then falls back to the default. The
// function-local static is built on first use, so it does not depend on the start-up order of
// other globals.
QString& folderOverride() {
  static QString path;
  return path;
}

QString defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/vantaro-tessel/key-containers");
}

// The container's folder, or empty when the name cannot be stored.
QString containerPath(const QByteArray& name) {
  // An empty name and "Default" lead to the same container.
  const QByteArray used = name.isEmpty() ? QByteArray("Default") : name;
  if (used.size() > 255) return {};
  // Percent-encoding turns "/" into "%2F". The third argument adds "." and "~" to the encoded
  // characters, so the name ".." becomes "%2E%2E" and stays a plain folder name below folder().
  const QByteArray encoded = used.toPercentEncoding(QByteArray(), QByteArray(".~"));
  return folder() + QLatin1Char('/') + QString::fromLatin1(encoded);
}

// Any keySpec other than 1 maps to the signature file; the value is not checked here.
QString keyFilePath(const QString& container, std::uint32_t keySpec) {
  return container +
         (keySpec == 1 ? QStringLiteral("/exchange.key") : QStringLiteral("/signature.key"));
}

bool ensureRoot() {
  const QString root = folder();
  // A folder that already exists keeps the permissions it has; only one created here is narrowed
  // to the owner.
  if (QDir(root).exists()) return true;
  if (!QDir().mkpath(root)) return false;
  return QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Writes the bytes to a new file beside the target and renames it over the target, so that a
// reader never sees half a key.
bool writePrivateFile(const QString& target, const QByteArray& bytes) {
  // The temporary file lies in the target's own folder because rename() replaces a file atomically
  // only within one file system. mkstemp() writes the chosen name into this buffer, which the
  // rename and the unlink below then use.
  QByteArray pattern = QFile::encodeName(target + QStringLiteral(".XXXXXX"));
  const int fd = ::mkstemp(pattern.data());  // mode 0600
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  qsizetype written = 0;
  // write() may take fewer bytes than offered, so the loop goes on from what was written. An
  // interrupted call is repeated, and a return of 0 counts as failure, which keeps the loop from
  // spinning.
  while (ok && written < bytes.size()) {
    const ssize_t n =
        ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += n;
  }
  // The data must reach the disk before the rename gives it the target's name. The system call
  // stands left of "&& ok" so that it runs, and the descriptor is closed, even after an earlier
  // failure.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(pattern.constData(), QFile::encodeName(target).constData()) == 0;
  if (!ok) ::unlink(pattern.constData());
  return ok;
}

}  // namespace

QString folder() { return folderOverride().isEmpty() ? defaultFolder() : folderOverride(); }

void setFolder(const QString& path) { folderOverride() = path; }

Result createContainer(const QByteArray& name) {
  const QString path = containerPath(name);
  if (path.isEmpty()) return Result::BadName;
  if (!ensureRoot()) return Result::Failed;
  // mkdir() itself reports an existing folder, so of two processes creating the same container
  // just one gets Ok.
  if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0) return Result::Ok;
  return errno == EEXIST ? Result::Exists : Result::Failed;
}

Result openContainer(const QByteArray& name) {
  const QString path = containerPath(name);
  if (path.isEmpty()) return Result::BadName;
  return QDir(path).exists() ? Result::Ok : Result::Missing;
}

Result deleteContainer(const QByteArray& name) {
  const QString path = containerPath(name);
  if (path.isEmpty()) return Result::BadName;
  QDir dir(path);
  if (!dir.exists()) return Result::Missing;
  return dir.removeRecursively() ? Result::Ok : Result::Failed;
}

Result saveKeyPair(const QByteArray& name, std::uint32_t keySpec, const RsaKey& key,
                   bool exportable) {
  const QString path = containerPath(name);
  if (path.isEmpty()) return Result::BadName;
  if (!QDir(path).exists()) return Result::Missing;
  // The DER and the assembled file image both hold the private key, so each is wiped as soon as it
  // has been used, whether or not the write succeeds.
  QByteArray der = key.toDer();
  if (der.isEmpty()) return Result::Failed;
  QByteArray bytes(kFileMagic, 4);
  keyblobs::appendUint32(bytes, exportable ? kExportableBit : 0);
  bytes.append(der);
  secureWipe(der);
  const bool ok = writePrivateFile(keyFilePath(path, keySpec), bytes);
  secureWipe(bytes);
  return ok ? Result::Ok : Result::Failed;
}

Result loadKeyPair(const QByteArray& name, std::uint32_t keySpec, StoredKey& out) {
  const QString path = containerPath(name);
  if (path.isEmpty()) return Result::BadName;
  QFile file(keyFilePath(path, keySpec));
  // A container that does not exist also ends here as Missing, since its key file cannot exist
  // either.
  if (!file.exists()) return Result::Missing;
  if (!file.open(QIODevice::ReadOnly)) return Result::Failed;
  QByteArray bytes = file.readAll();
  file.close();
  Result result = Result::Failed;
  // Four magic bytes and a four-byte flag word come first, so the DER starts at offset 8 and a
  // file of 8 bytes or fewer holds no key. When this test fails, out is left untouched; when the
  // DER cannot be parsed, out.key becomes null.
  if (bytes.size() > 8 && bytes.startsWith(QByteArray(kFileMagic, 4))) {
    QByteArray der = bytes.mid(8);
    out.key = RsaKey::fromDer(der);
    out.exportable = (keyblobs::readUint32(bytes, 4) & kExportableBit) != 0;
    secureWipe(der);
    if (out.key) result = Result::Ok;
  }
  secureWipe(bytes);
  return result;
}

}  // namespace keystore
