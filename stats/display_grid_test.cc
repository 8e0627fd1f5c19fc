/*
 * Checks the ends, the middle and the spacing of the grid; the middle value is exactly 0 only
 * because the builder snaps tiny values.
 */
#include "stats/display_grid.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(DisplayGrid, EquallySpacedWithAnExactZero) {
  const std::vector<float> grid = buildDisplayGrid(-2.5f, 2.5f, 51);
  ASSERT_EQ(grid.size(), 51u);
  EXPECT_EQ(grid[0], -2.5f);
  EXPECT_EQ(grid[25], 0.0f);
  EXPECT_EQ(grid[50], 2.5f);
  EXPECT_FLOAT_EQ(grid[1], -2.4f);
  EXPECT_EQ(buildDisplayGrid(-1, 1, 3), (std::vector<float>{-1, 0, 1}));
}

}  // namespace
}  // namespace marlowen
