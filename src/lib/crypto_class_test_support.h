// Test fixture for clsCryptoAPIandCompression: a key-container folder and a work folder of
// its own, a recorded message box, and an open session.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "base/runtime_error.h"
#include "lib/cls_crypto_api_and_compression.h"
#include "platform/crypto/crypto_api.h"
#include "platform/forms/message_service.h"

class CryptoClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    cryptoapi::setKeyContainerFolder(m_dir.filePath(QStringLiteral("keys")));
    m_crypto.SessionStart();
  }
  void TearDown() override {
    m_crypto.SessionEnd();
    cryptoapi::setKeyContainerFolder(QString());
  }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  void writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QByteArray readFile(const QString& name) const {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
  }

  bool exists(const QString& name) const { return QFile::exists(path(name)); }

  // Runs an operation that must raise; gives the error (number 0 when none was raised).
  static RuntimeError raised(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const RuntimeError& e) {
      return e;
    }
    ADD_FAILURE() << "no error was raised";
    return RuntimeError(0, QString());
  }

  static QByteArray allByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    return bytes;
  }

  QTemporaryDir m_dir;
  ScriptedMessages m_boxes;
  clsCryptoAPIandCompression m_crypto;
};

inline constexpr qint32 signedCode(cryptoapi::DWORD code) { return static_cast<qint32>(code); }
