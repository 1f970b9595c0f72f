/*
 * Checks the lock within one process, against a child process and after the owner's death. The
 * child is the system test helper: in "try" mode it reports the result by exit code, in "hold"
 * mode it prints "locked" and keeps the lock until killed.
 */
#include "platform/system/single_instance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kName = QStringLiteral("VantaroTessel2E");

// Gives 0 when the child got the lock, 3 when it was refused and -1 when it did not start or
// finish within 30 seconds.
int tryInChild(const QString& folder) {
  QProcess child;
  child.start(QStringLiteral(VT_SYSTEM_TEST_HELPER), {"try", folder, kName});
  if (!child.waitForFinished(30000)) return -1;
  return child.exitCode();
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, SecondLockInTheSameProcessIsRefusedUntilRelease) {
  SingleInstanceLock first(kName, dir.path());
  SingleInstanceLock second(kName, dir.path());
  ASSERT_TRUE(first.tryLock());
  EXPECT_TRUE(first.tryLock());  // holding it already
  EXPECT_FALSE(second.tryLock());
  first.unlock();
  EXPECT_TRUE(second.tryLock());
}

TEST_F(SingleInstanceTest, OtherDeliverablesHaveTheirOwnLock) {
  SingleInstanceLock first(kName, dir.path());
  // A prefix of kName, so the whole name has to count.
  SingleInstanceLock other(QStringLiteral("VantaroTessel"), dir.path());
  ASSERT_TRUE(first.tryLock());
  EXPECT_TRUE(other.tryLock());
}

TEST_F(SingleInstanceTest, AnotherProcessIsRefusedWhileTheLockIsHeld) {
  {
    SingleInstanceLock held(kName, dir.path());
    ASSERT_TRUE(held.tryLock());
    EXPECT_EQ(tryInChild(dir.path()), 3);
  }
  EXPECT_EQ(tryInChild(dir.path()), 0);  // released with the object
}

TEST_F(SingleInstanceTest, LockOfAKilledProcessIsTakenOver) {
  QProcess holder;
  holder.start(QStringLiteral(VT_SYSTEM_TEST_HELPER), {"hold", dir.path(), kName});
  // The child prints only once it holds the lock, so the attempt below cannot come too early.
  ASSERT_TRUE(holder.waitForReadyRead(30000));
  ASSERT_EQ(holder.readLine().trimmed(), "locked");

  SingleInstanceLock mine(kName, dir.path());
  EXPECT_FALSE(mine.tryLock());
  holder.kill();
  // Also collects the dead child, so that its process id no longer counts as running.
  ASSERT_TRUE(holder.waitForFinished(30000));
  EXPECT_TRUE(QFile::exists(mine.filePath()));  // left behind by the dead process
  EXPECT_TRUE(mine.tryLock());
}

TEST_F(SingleInstanceTest, NameCannotLeaveTheFolder) {
  // Slashes become '_' and a leading '.' gets a '_' before it, which gives "_.._.._etc_x.lock".
  SingleInstanceLock lock(QStringLiteral("../../etc/x"), dir.path());
  EXPECT_TRUE(lock.filePath().startsWith(dir.path() + "/"));
  EXPECT_FALSE(lock.filePath().mid(dir.path().size() + 1).contains('/'));
  EXPECT_TRUE(lock.tryLock());
}

TEST(SingleInstanceDefaultFolder, UsesTheRuntimeFolder) {
  SingleInstanceLock lock(QStringLiteral("vt_single_instance_probe"));
  EXPECT_TRUE(lock.filePath().endsWith("/vt_single_instance_probe.lock"));
}

}  // namespace
