/*
 * Keeps a registry as one JSON file that is read again for each operation, so nothing is cached
 * between calls. Reads go through loadFile and findKey and end in a RegistryKey holding copies;
 * writes go through updateFile, which loads the file, lets a callback edit one root's key list and
 * replaces the file as a whole. Key paths are trimmed by normalPath before they are looked up or
 * stored. The program shares one store through registry(), which setRegistryFile redirects in
 * place.
 */
#include "platform/system/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

// File layout:
//   { "HKEY_LOCAL_MACHINE": [ { "key": "Software\\Clients\\Mail",
//                               "values": [ { "name": "", "data": "..." }, ... ] }, ... ],
//     "HKEY_CURRENT_USER": [...], "HKEY_CLASSES_ROOT": [...] }
// Arrays, not objects, so that keys and values keep their order and the case they were made with.

namespace {

// These strings are the member names in the file, so changing one would hide the keys already
// saved under it.
QString rootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::HKEY_CLASSES_ROOT:
      return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::HKEY_CURRENT_USER:
      return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::HKEY_LOCAL_MACHINE:
      return QStringLiteral("HKEY_LOCAL_MACHINE");
  }
  return {};
}

// Strips backslashes at both ends only: "\Software\Mail\" becomes "Software\Mail", and a path of
// nothing but backslashes becomes empty.
QString normalPath(const QString& path) {
  qsizetype from = 0;
  qsizetype to = path.size();
  while (from < to && path.at(from) == QLatin1Char('\\')) ++from;
  while (to > from && path.at(to - 1) == QLatin1Char('\\')) --to;
  return path.mid(from, to - from);
}

// Missing and Broken are kept apart because updateFile starts a new registry for the first and
// refuses to write for the second.
enum class Load { Ok, Missing, Broken };

// Reads the whole registry; a file that is no registry is Broken.
Load loadFile(const QString& filePath, QJsonObject& registry) {
  QFile file(filePath);
  if (!file.exists()) return Load::Missing;
  if (!file.open(QIODevice::ReadOnly)) return Load::Broken;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return Load::Broken;
  registry = doc.object();
  return Load::Ok;
}

// Expects `path` already normalised, while the stored names are normalised here. The first match
// wins; -1 means none.
qsizetype findKey(const QJsonArray& keys, const QString& path) {
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString name = normalPath(keys.at(i).toObject().value(QStringLiteral("key")).toString());
    if (name.compare(path, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// Changes the file through `change`, which edits one root's key list.
template <class Change>
bool updateFile(const QString& filePath, RegistryRoot root, Change change) {
  QJsonObject registry;
  if (loadFile(filePath, registry) == Load::Broken) return false;
  // toArray gives a copy, and an empty array when the root is absent, so the edited list has to be
  // inserted again below.
  QJsonArray keys = registry.value(rootName(root)).toArray();
  change(keys);
  registry.insert(rootName(root), keys);

  const QFileInfo info(filePath);
  if (!QDir().mkpath(info.absolutePath())) return false;
  // QSaveFile writes to a temporary file and replaces the old one only in commit(), which also
  // fails after a write error; write() therefore needs no check of its own.
  QSaveFile file(filePath);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(registry).toJson());
  return file.commit();
}

// The index of the key in `keys`, added when missing.
qsizetype ensureKey(QJsonArray& keys, const QString& path) {
  qsizetype at = findKey(keys, path);
  if (at >= 0) return at;
  keys.append(QJsonObject{{QStringLiteral("key"), path}, {QStringLiteral("values"), QJsonArray()}});
  return keys.size() - 1;
}

}  // namespace

std::optional<QString> RegistryKey::value(const QString& name) const {
  for (const RegistryValue& v : m_values) {
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.data;
  }
  return std::nullopt;
}

std::optional<RegistryValue> RegistryKey::valueAt(int index) const {
  if (index < 0 || index >= valueCount()) return std::nullopt;
  return m_values[static_cast<size_t>(index)];
}

QString RegistryStore::defaultFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/vantaro/registry.json");
}

std::optional<RegistryKey> RegistryStore::openKey(RegistryRoot root, const QString& path) const {
  QJsonObject registry;
  // Missing and Broken alike read as "no such key" here.
  if (loadFile(m_filePath, registry) != Load::Ok) return std::nullopt;
  const QJsonArray keys = registry.value(rootName(root)).toArray();
  const qsizetype at = findKey(keys, normalPath(path));
  if (at < 0) return std::nullopt;
  const QJsonObject key = keys.at(at).toObject();
  std::vector<RegistryValue> values;
  const QJsonArray entries = key.value(QStringLiteral("values")).toArray();
  for (const auto& entry : entries) {
    const QJsonObject value = entry.toObject();
    values.push_back({value.value(QStringLiteral("name")).toString(),
                      value.value(QStringLiteral("data")).toString()});
  }
  // The path handed back has the file's spelling, not the caller's.
  return RegistryKey(key.value(QStringLiteral("key")).toString(), std::move(values));
}

bool RegistryStore::createKey(RegistryRoot root, const QString& path) {
  const QString keyPath = normalPath(path);
  return updateFile(m_filePath, root, [&](QJsonArray& keys) { ensureKey(keys, keyPath); });
}

bool RegistryStore::setValue(RegistryRoot root, const QString& path, const QString& name,
                             const QString& data) {
  const QString keyPath = normalPath(path);
  return updateFile(m_filePath, root, [&](QJsonArray& keys) {
    const qsizetype at = ensureKey(keys, keyPath);
    // JSON values are copies, so the change is put back level by level: value into values, values
    // into key, key into keys.
    QJsonObject key = keys.at(at).toObject();
    QJsonArray values = key.value(QStringLiteral("values")).toArray();
    bool replaced = false;
    for (qsizetype i = 0; i < values.size() && !replaced; ++i) {
      QJsonObject existing = values.at(i).toObject();
      if (existing.value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) ==
          0) {
        existing.insert(QStringLiteral("data"), data);  // the name keeps its first spelling
        values.replace(i, existing);
        replaced = true;
      }
    }
    if (!replaced) {
      values.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("data"), data}});
    }
    key.insert(QStringLiteral("values"), values);
    keys.replace(at, key);
  });
}

RegistryStore& registry() {
  static RegistryStore store(RegistryStore::defaultFilePath());
  return store;
}

void setRegistryFile(const QString& filePath) {
  // Assigns to the existing object, so references from registry() stay valid and see the new file.
  registry() = RegistryStore(filePath.isEmpty() ? RegistryStore::defaultFilePath() : filePath);
}
