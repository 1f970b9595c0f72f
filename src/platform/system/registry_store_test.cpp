/*
 * Drives RegistryStore against a real file in a temporary folder, from missing keys and value
 * order to a file that is not JSON. Each fixture test gets its own TemporaryRegistry, which
 * redirects the shared registry() while it lives, so the store under test is the program-wide one.
 * The last test uses no fixture, because it checks where registry() points before, during and
 * after such a redirection.
 */
#include "platform/system/registry_store.h"

#include "platform/system/registry_store_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::HKEY_LOCAL_MACHINE;
const QString kMail = QStringLiteral("Software\\Clients\\Mail");

class RegistryStoreTest : public ::testing::Test {
 protected:
  TemporaryRegistry temporary;
  // Declared after `temporary` because members initialise in declaration order and this one is
  // taken from it.
  RegistryStore& store = temporary.store();
};

TEST_F(RegistryStoreTest, MissingKeyDoesNotOpen) {
  EXPECT_FALSE(store.openKey(kMachine, kMail));
  ASSERT_TRUE(store.setValue(kMachine, kMail, "", "Mailer"));
  EXPECT_FALSE(store.openKey(kMachine, "Software\\Clients"));  // parents are keys of their own
  EXPECT_FALSE(store.openKey(RegistryRoot::HKEY_CURRENT_USER, kMail));
}

TEST_F(RegistryStoreTest, ValuesReadByNameAndDefaultValue) {
  ASSERT_TRUE(store.setValue(kMachine, kMail, "", "Mailer"));
  ASSERT_TRUE(store.setValue(kMachine, kMail, "Path", "C:\\Mail;"));
  // Other case and a trailing backslash still name the same key.
  const auto key = store.openKey(kMachine, "SOFTWARE\\clients\\MAIL\\");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->value(""), "Mailer");
  EXPECT_EQ(key->value("path"), "C:\\Mail;");
  EXPECT_FALSE(key->value("Other"));
}

TEST_F(RegistryStoreTest, ValuesEnumerateInTheOrderFirstSet) {
  ASSERT_TRUE(store.setValue(kMachine, kMail, "", "first"));
  ASSERT_TRUE(store.setValue(kMachine, kMail, "B", "second"));
  ASSERT_TRUE(store.setValue(kMachine, kMail, "A", "third"));
  ASSERT_TRUE(store.setValue(kMachine, kMail, "b", "changed"));  // keeps its place
  const auto key = store.openKey(kMachine, kMail);
  ASSERT_TRUE(key);
  ASSERT_EQ(key->valueCount(), 3);
  EXPECT_EQ(key->valueAt(0)->name, "");
  EXPECT_EQ(key->valueAt(1)->name, "B");
  EXPECT_EQ(key->valueAt(1)->data, "changed");
  EXPECT_EQ(key->valueAt(2)->data, "third");
  EXPECT_FALSE(key->valueAt(3));
  EXPECT_FALSE(key->valueAt(-1));
}

TEST_F(RegistryStoreTest, CreatedKeyOpensWithoutValues) {
  ASSERT_TRUE(store.createKey(kMachine, kMail));
  // Creating an existing key succeeds and adds no second entry.
  ASSERT_TRUE(store.createKey(kMachine, kMail));
  const auto key = store.openKey(kMachine, kMail);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->valueCount(), 0);
  EXPECT_FALSE(key->value(""));
}

TEST_F(RegistryStoreTest, KeptAcrossStoresOnTheSameFile) {
  ASSERT_TRUE(store.setValue(kMachine, kMail, "", "Mailer"));
  // A second store has only the file in common with the first, so the value must have been saved.
  RegistryStore other(temporary.filePath());
  EXPECT_EQ(other.openKey(kMachine, kMail)->value(""), "Mailer");
}

TEST_F(RegistryStoreTest, FileThatIsNoRegistryIsNeverWrittenOver) {
  QFile file(temporary.filePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not json");
  // Closed so that the text is written out before the store opens the file by itself.
  file.close();
  EXPECT_FALSE(store.openKey(kMachine, kMail));
  EXPECT_FALSE(store.setValue(kMachine, kMail, "", "Mailer"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "not json");
}

TEST(RegistryFile, UsersFileUnlessATestSetsOne) {
  EXPECT_EQ(registry().filePath(), RegistryStore::defaultFilePath());
  EXPECT_TRUE(RegistryStore::defaultFilePath().endsWith("/vantaro/registry.json"));
  {
    // Its destructor at the end of this block points registry() back at the user's file.
    TemporaryRegistry temporary;
    EXPECT_EQ(registry().filePath(), temporary.filePath());
  }
  EXPECT_EQ(registry().filePath(), RegistryStore::defaultFilePath());
}

}  // namespace
