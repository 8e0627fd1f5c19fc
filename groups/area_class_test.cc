#include "groups/area_class.h"

#include <gtest/gtest.h>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

TEST(AreaClass, NeedsBothSignificanceAndSize) {
  const struct {
    AreaTest test;
    double range;
    DifferenceClass expected;
  } cases[] = {
      {{0.30, 0.20}, 1.0, DifferenceClass::a},    // large but not significant
      {{0.30, 0.05}, 1.0, DifferenceClass::a},    // p must be below 0.05
      {{0.049, 0.001}, 1.0, DifferenceClass::a},  // significant but below the first floor
      {{0.05, 0.001}, 1.0, DifferenceClass::b},
      {{-0.099, 0.001}, 1.0, DifferenceClass::b},  // a signed area by its size
      {{-0.10, 0.001}, 1.0, DifferenceClass::c},
      {{0.15, 0.001}, 2.0, DifferenceClass::b},  // the floors grow with the item's score range
      {{0.20, 0.001}, 2.0, DifferenceClass::c},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classifyArea(c.test, c.range), c.expected) << c.test.area << " p " << c.test.p << " range " << c.range;
  }
}

TEST(AreaClass, FloorsAreInUnitsOfTheItemsScoreRange) {
  testing::ItemRecords records;
  records.addMultipleChoice("ABC", 1).add('L', 0, "12345", {1, 2, 3, 4, 5}).add('L', 0, "12", {0, 0});
  const ProjectItems items = records.view();
  EXPECT_EQ(areaFloorUnit(items[0]), 1.0);
  EXPECT_EQ(areaFloorUnit(items[1]), 5.0);  // from 0, no option chosen
  EXPECT_EQ(areaFloorUnit(items[2]), 1.0);  // no range: item score units
}

}  // namespace
}  // namespace marlowen
