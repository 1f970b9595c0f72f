// The registry: keys under three roots, each with ordered, named text values, kept in a file.
#pragma once

#include <QString>

#include <optional>
#include <vector>

// The roots a key path lies under.
enum class RegistryRoot { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

struct RegistryValue {
  QString name;  // empty for the key's default (unnamed) value
  QString data;
};

// An opened key: a copy of its values, in enumeration order, as they were when it was opened.
class RegistryKey {
 public:
  RegistryKey(QString path, std::vector<RegistryValue> values)
      : m_path(std::move(path)), m_values(std::move(values)) {}

  // The data of the value with that name (names compare without regard to case); "" is the
  // default value. Empty when the key has no such value.
  std::optional<QString> value(const QString& name) const;
  // The value at an enumeration index from 0; empty past the last value.
  std::optional<RegistryValue> valueAt(int index) const;
  int valueCount() const { return static_cast<int>(m_values.size()); }
  const QString& path() const { return m_path; }

 private:
  QString m_path;
  std::vector<RegistryValue> m_values;
};

// A registry kept in one JSON file. Key paths are separated by "\" ("Software\Clients\Mail") and
// compare without regard to case. A key's values enumerate in the order they were first set;
// setting an existing value keeps its place. A missing or unreadable file reads as an empty
// registry; a file that is not a registry is never written over.
class RegistryStore {
 public:
  explicit RegistryStore(QString filePath) : m_filePath(std::move(filePath)) {}

  // The user's registry file: <generic config folder>/vantaro/registry.json, for example
  // ~/.config/vantaro/registry.json.
  static QString defaultFilePath();

  const QString& filePath() const { return m_filePath; }

  // Opens an existing key; empty when it does not exist.
  std::optional<RegistryKey> openKey(RegistryRoot root, const QString& path) const;

  // Creates the key (and nothing else) when it does not exist. False when the file cannot be
  // written.
  bool createKey(RegistryRoot root, const QString& path);
  // Sets a value, creating the key when needed. False when the file cannot be written.
  bool setValue(RegistryRoot root, const QString& path, const QString& name, const QString& data);

 private:
  QString m_filePath;
};

// The registry the program reads: the user's file, or the file set by setRegistryFile.
RegistryStore& registry();
// Points registry() at another file; an empty path goes back to the user's file.
void setRegistryFile(const QString& filePath);
