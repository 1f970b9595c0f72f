/*
 * Checks the graph's coordinate helpers and the reading of stored traces against literal heights
 * and positions, so a changed scale constant or parsing rule shows up here.
 */
#include "acquisition/graph_geometry.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

TEST(GraphScale, PlacesSamplesAndMarks) {
  EXPECT_EQ(sampleY(0), 20);
  EXPECT_EQ(sampleY(255), 275);
  EXPECT_DOUBLE_EQ(GraphScale::kReferenceLineY, 220);
  // 35 / 0.0775 is about 451.6, less 3 gives 448.6; the next numbered millimetre, 40, lands at
  // 513.1, past the right edge at 500.
  EXPECT_NEAR(scaleNumberX(35), 448.6, 0.05);
  EXPECT_TRUE(startsInsideGraph(scaleNumberX(35)));
  EXPECT_NEAR(scaleNumberX(40), 513.1, 0.05);
  EXPECT_FALSE(startsInsideGraph(scaleNumberX(40)));
  EXPECT_TRUE(startsInsideGraph(scaleTickX(38)));
  EXPECT_FALSE(startsInsideGraph(scaleTickX(39)));
  EXPECT_TRUE(scaleHasNumber(35));
  EXPECT_FALSE(scaleHasNumber(36));
  EXPECT_EQ(scaleNumberText(0), " 0 ");
  EXPECT_EQ(scaleNumberText(35), " 35 ");
}

TEST(StoredTrace, ReadsTheLeadingNumberOfEachPiece) {
  const struct {
    const char* data;
    std::vector<double> heights;
  } cases[] = {
      {"12,300,7", {32, 320, 27}},
      {"", {}},
      {"5", {25}},
      {"2.5,3.5,-1.5,0.49", {22, 24, 18, 20}},  // halves to the even neighbour
      {"abc, 40,7x,,1e2", {20, 60, 27, 20, 120}},
      {"12,", {32, 20}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(storedTraceY(QString::fromLatin1(c.data)), c.heights) << c.data;
}

TEST(StoredTrace, DrawsAtMostFiveHundredAndOnePoints) {
  QStringList values;
  for (int i = 0; i < 600; ++i) values << QString::number(i % 256);
  const std::vector<double> heights = storedTraceY(values.join(QLatin1Char(',')));
  ASSERT_EQ(heights.size(), 501u);
  // Position 500 holds 500 % 256 = 244, so its height is 264; the 99 values after it are dropped.
  EXPECT_EQ(heights[500], 500 % 256 + 20);
}

TEST(StoredTrace, LeadingNumber) {
  EXPECT_EQ(leadingNumber(u"  42abc"), 42);
  EXPECT_EQ(leadingNumber(u"-7"), -7);
  EXPECT_EQ(leadingNumber(u".5"), 0.5);
  EXPECT_EQ(leadingNumber(u"1e"), 1);
  EXPECT_EQ(leadingNumber(u"-"), 0);
  // An exponent too large for a double gives 0, not infinity.
  EXPECT_EQ(leadingNumber(u"1e999"), 0);
}

}  // namespace
