/*
 * Starts a real helper process through startProgram and openUrl and compares the arguments it
 * recorded with those sent. The fixture gives each test a fresh folder and names the record file
 * in an environment variable, which the detached helper inherits; recordedArguments then polls
 * that file.
 */
#include "platform/system/program_start.h"

#include "platform/system/program_start_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kHelper = QStringLiteral(VT_SYSTEM_TEST_HELPER);

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    argsFile = dir.filePath("args.txt");
    // Must be set before the launch, since the child gets its environment when it starts.
    qputenv("VT_ARGS_FILE", argsFile.toLocal8Bit());
  }
  QTemporaryDir dir;
  QString argsFile;
};

TEST_F(ProgramStartTest, ArgumentsReachTheProgramUnchanged) {
  // Characters a shell would act on arrive as they are.
  const QStringList args = {"record", "a b", "$(touch x); echo `id` | cat > y", "*"};
  ASSERT_TRUE(startProgram(kHelper, args));
  // mid(1) drops "record", the word that selects the helper's mode and is not written.
  EXPECT_EQ(recordedArguments(argsFile), args.mid(1));
  EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST_F(ProgramStartTest, MissingProgramFails) {
  EXPECT_FALSE(startProgram(dir.filePath("no-such-program")));
  EXPECT_FALSE(startProgram(QString()));
}

TEST_F(ProgramStartTest, WebAddressIsTheOpenersOneArgument) {
  // The helper stands in for xdg-open.
  const QString url = QStringLiteral("https://www.example.com/a?b=1&c=2;$(id)");
  ASSERT_TRUE(openUrl(url, kHelper));
  EXPECT_EQ(recordedArguments(argsFile), QStringList{url});
}

TEST_F(ProgramStartTest, OpenUrlRefusesWhatIsNoWebAddress) {
  for (const QString& bad : {QString(), QStringLiteral("--help"), QStringLiteral("not a url"),
                             QStringLiteral("javascript:alert(1)")}) {
    EXPECT_FALSE(openUrl(bad, kHelper)) << bad.toStdString();
  }
}

TEST_F(ProgramStartTest, OpenUrlFailsWithoutTheOpener) {
  // The address passes the checks, so the failure comes from startProgram.
  EXPECT_FALSE(openUrl(QStringLiteral("https://www.example.com"), dir.filePath("no-opener")));
}

}  // namespace
