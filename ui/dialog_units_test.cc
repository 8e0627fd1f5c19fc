/*
 * Checks the unit conversion with fixed base units, where exact pixels can be stated, and the font
 * measurement only by comparison, because its numbers depend on the installed fonts.
 */
#include "ui/dialog_units.h"

#include <gtest/gtest.h>

#include "ui/window_fonts.h"

namespace marlowen {
namespace {

TEST(DialogUnits, ScaleByQuarterCharacterWidthAndEighthHeightRoundingHalvesUp) {
  const DialogBaseUnits units{6, 13};
  // The edges are scaled separately, and 295.5 and 79.5 both round up.
  EXPECT_EQ(toPixels(units, 197, 5, 53, 14), QRect(296, 8, 80, 23));  // 295.5, 8.125, 79.5, 22.75
  EXPECT_EQ(toPixels(units, 0, 0, 0, 0), QRect(0, 0, 0, 0));
  EXPECT_EQ(toPixels({7, 16}, 4, 8, 2, 1), QRect(7, 16, 4, 2));  // 7, 16, 3.5, 2
}

TEST(DialogUnits, BaseUnitsGrowWithTheFont) {
  const DialogBaseUnits small = baseUnitsOf(windowFont("MS Sans Serif", 8));
  const DialogBaseUnits large = baseUnitsOf(windowFont("MS Sans Serif", 16));
  EXPECT_GT(small.x, 0);
  EXPECT_GT(small.y, 0);
  EXPECT_GT(large.x, small.x);
  EXPECT_GT(large.y, small.y);
}

}  // namespace
}  // namespace marlowen
