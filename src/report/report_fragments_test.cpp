// The fragments of the readings grid and the IOL result grids.
#include "report/report_fragments.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

TEST(ReadingColumnFragment, TenCellsJoinedWithoutASeparatorAfterTheLast) {
  std::array<QString, 10> cells;
  // The cells run from 23.01 to 32.01, all different, so a swapped or dropped row would show in
  // the joined text.
  for (int i = 0; i < 10; ++i) cells[i] = QString::number(23.01 + i, 'f', 2);
  EXPECT_EQ(readingColumnFragment(cells),
            "23.01 <br> 24.01 <br> 25.01 <br> 26.01 <br> 27.01 <br> 28.01 <br> 29.01 <br> "
            "30.01 <br> 31.01 <br> 32.01");
}

TEST(ReadingColumnFragment, EmptyRowsKeepAllNineSeparators) {
  // Default-constructed strings are empty, so the result is made of separators alone.
  std::array<QString, 10> cells;
  EXPECT_EQ(readingColumnFragment(cells), QString(" <br> ").repeated(9));
  cells[0] = "3.12";
  cells[2] = "3.20";
  // Rows 1 to 3 use two of the nine separators, with the empty row 2 leaving them side by side;
  // the other seven belong to the empty rows 4 to 10.
  EXPECT_EQ(readingColumnFragment(cells), "3.12 <br>  <br> 3.20" + QString(" <br> ").repeated(7));
}

TEST(RowNumberFragment, OneToTen) {
  EXPECT_EQ(rowNumberFragment(),
            "1 <br> 2 <br> 3 <br> 4 <br> 5 <br> 6 <br> 7 <br> 8 <br> 9 <br> 10");
}

TEST(IolColumnFragment, RowFiveOneSizeLargerAndABreakAfterRowNine) {
  const std::array<QString, 9> cells = {"19.50", "20.00", "20.50", "21.00", "21.50",
                                        "22.00", "22.50", "23.00", "23.50"};
  EXPECT_EQ(iolColumnFragment(cells),
            "19.50 <br> 20.00 <br> 20.50 <br> 21.00 <br> "
            "</font><font size='2'>21.50</font><font size='1'><br> "
            "22.00 <br> 22.50 <br> 23.00 <br> 23.50 <br> ");
}

TEST(IolColumnFragment, EmptyCells) {
  // The braces value-initialize an array of nine empty strings. Four breaks, the font switch of
  // row 5 and four more breaks must remain.
  EXPECT_EQ(iolColumnFragment({}),
            " <br>  <br>  <br>  <br> "
            "</font><font size='2'></font><font size='1'><br> "
            " <br>  <br>  <br>  <br> ");
}

TEST(Fragments, CellTextIsEscaped) {
  std::array<QString, 10> readings;
  // Index 9 is row 10, so the escaped text has to stand at the very end, with no break after it.
  readings[9] = "<b>";
  EXPECT_TRUE(readingColumnFragment(readings).endsWith(" <br> &lt;b&gt;"));
  std::array<QString, 9> powers;
  // Index 4 is row 5, which iolColumnFragment builds in its own branch; this proves that the
  // larger row is escaped too.
  powers[4] = "a&b";
  EXPECT_TRUE(iolColumnFragment(powers).contains("<font size='2'>a&amp;b</font>"));
}

}  // namespace
