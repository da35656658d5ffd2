#include "terminal/select_list.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

// What the list must climb after a resize: a terminal that rewraps a line longer than its
// new width shows it on more rows.
TEST(RowsAfterWrap, CountsTheRowsEachLineTakesAtTheNewWidth) {
  struct Case {
    std::vector<int> widths;
    int columns;
    std::size_t rows;
  };
  const Case cases[] = {
      {{}, 80, 0},      {{0}, 80, 1},        {{80}, 80, 1},
      {{81}, 80, 2},    {{160, 161}, 80, 5}, {{45, 28, 19, 17}, 30, 5},
      {{45, 28}, 0, 2},  // width unknown: as drawn
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rows_after_wrap(c.widths, c.columns), c.rows) << c.columns;
  }
}

}  // namespace
}  // namespace korvani
