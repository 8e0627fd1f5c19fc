/*
 * Grades an area by its p and its size relative to the item's score range.
 */
#include "groups/area_class.h"

#include <cmath>

#include "project/score_limits.h"

namespace marlowen {

DifferenceClass classifyArea(const AreaTest& test, double scoreRange) {
  const double size = std::fabs(test.area);
  // Written as a negation so that a NaN p also falls into class A.
  if (!(test.p < 0.05) || size < areaFloorB * scoreRange) return DifferenceClass::a;
  return size < areaFloorC * scoreRange ? DifferenceClass::b : DifferenceClass::c;
}

double areaFloorUnit(const ItemView& item) {
  const ScoreRange range = itemScoreRange(item);
  const double width = range.highest - range.lowest;
  return width > 0.0 ? width : 1.0;
}

}  // namespace marlowen
