// Debug identifiers: one more each time, from 1, wrapping around in 32 bits.
#include "lib/mod_class_id_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GetNextClassID, CountsUpByOneWhoeverAsks) {
  const qint32 first = modClassIDGenerator::GetNextClassID();
  EXPECT_EQ(modClassIDGenerator::GetNextClassID(), first + 1);
  EXPECT_EQ(modClassIDGenerator::GetNextClassID(), first + 2);
}

TEST(GetNextClassID, StartsAtOneInAFreshProgramRun) {
  // A fresh process, as the counter lives as long as the program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool fromOne = modClassIDGenerator::GetNextClassID() == 1 &&
                             modClassIDGenerator::GetNextClassID() == 2;
        std::exit(fromOne ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(GetNextClassID, WrapsAroundAfterTheLargestValue) {
  EXPECT_EQ(modClassIDGenerator::nextClassId(2147483647), -2147483647 - 1);
  EXPECT_EQ(modClassIDGenerator::nextClassId(-1), 0);
  EXPECT_EQ(modClassIDGenerator::nextClassId(0), 1);
}

}  // namespace
