#pragma once

#include "groups/mantel_haenszel.h"
#include "project/project_items.h"

namespace marlowen {

// The size floors of the area classes, as fractions of the item's score
// range (for an item scored 0/1 the areas are differences of proportions
// right at equal trait, and these are the usual limits of the standardized
// p-difference: below 0.05 negligible, from 0.10 large). An area reaches
// class B at the first floor and class C at the second. Matching on an
// observed score leaves areas of about 0.01 between groups of unequal
// ability where no item differs, far below the first floor.
inline constexpr double areaFloorB = 0.05;
inline constexpr double areaFloorC = 0.10;

// One area with the share of the no-difference replicates that reached it.
struct AreaTest {
  double area = 0.0;
  double p = 1.0;
};

// The class of one area (a signed one by its absolute value): A unless its
// p is below 0.05, then B from areaFloorB * `scoreRange` and C from
// areaFloorC * `scoreRange`. Requires `scoreRange` > 0.
DifferenceClass classifyArea(const AreaTest& test, double scoreRange);

// The unit of the floors for `item`: the width of its score range as the
// analysis bounds it (itemScoreRange: 0 for no option and every option's
// weight; 1 for an item scored right or wrong), or 1 when that width is 0.
double areaFloorUnit(const ItemView& item);

}  // namespace marlowen
