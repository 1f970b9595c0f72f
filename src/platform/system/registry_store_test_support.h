// A registry of its own for one test: registry() reads a fresh file in a temporary folder.
#pragma once

#include "platform/system/registry_store.h"

#include <QTemporaryDir>

// Points registry() at an empty file for its lifetime, then back at the user's file.
class TemporaryRegistry {
 public:
  TemporaryRegistry() { setRegistryFile(filePath()); }
  ~TemporaryRegistry() { setRegistryFile({}); }
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

  QString filePath() const { return m_dir.filePath(QStringLiteral("registry.json")); }
  RegistryStore& store() { return registry(); }

 private:
  QTemporaryDir m_dir;
};
