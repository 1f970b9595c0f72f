// Whole-file writes: the new content takes the old file's place whole, or the old file stays.
#include "platform/forms/whole_file_save.h"
#include "tests/support/child_process_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// "ok" when every step succeeded, otherwise the step that failed.
std::string save(const QString& path, const QByteArray& first, const QByteArray& second) {
  WholeFileSave file(path);
  if (!file.open()) return "open";
  if (!file.write(first)) return "first write";
  if (!file.write(second)) return "second write";
  return file.commit() ? "ok" : "commit";
}

TEST(WholeFileSave, ReplacesTheFileWithTheWholeNewContent) {
  QTemporaryDir dir;
  const QString path = dir.filePath("data.bin");
  put(path, QByteArray(5000, 'o'));
  EXPECT_EQ(save(path, "new ", "content"), "ok");
  EXPECT_EQ(contentOf(path), "new content");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.bin"});
}

// On a full disk the old file, or none, stays; QSaveFile alone reports such a write as done.
TEST(WholeFileSave, AWriteTheDiskRefusesLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("data.bin");
  const std::optional<QByteArray> before[] = {std::nullopt, QByteArray("old content")};
  const struct {
    QByteArray first, second;
    const char* failure;
  } writes[] = {{QByteArray(300, 'a'), "b", "first write"},
                {"small", QByteArray(300, 'c'), "second write"}};
  for (const auto& old : before) {
    for (const auto& w : writes) {
      QFile::remove(path);
      if (old) put(path, *old);
      EXPECT_EQ(runWithFileSizeLimit(100, [&] { return save(path, w.first, w.second); }),
                w.failure);
      EXPECT_EQ(QFile::exists(path), old.has_value());
      if (old) {
        EXPECT_EQ(contentOf(path), *old);
      }
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), old ? 1 : 0);
    }
  }
}

}  // namespace
