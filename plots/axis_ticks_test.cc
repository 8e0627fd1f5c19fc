/*
 * Checks axes and their labels together, first for ranges with known results and then over a grid
 * of ranges and tick limits where only the general promises are tested. Labels are compared as
 * texts, which covers both the tick positions and the number of decimals.
 */
#include "plots/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace marlowen {
namespace {

// Passes the ticks through tickText with their own axis, as a chart does.
std::vector<std::string> labels(const AxisTicks& axis) {
  std::vector<std::string> texts;
  for (const double tick : axis.ticks) texts.push_back(tickText(tick, axis));
  return texts;
}

TEST(AxisTicks, RoundTicksWithinTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the third case a step of 0.2 would need 12 ticks to cover 2.04, one too many, so 0.25 is
  // taken and the axis ends at 2.25.
  const struct {
    double low, high;
    int most;
    bool extend;
    double axisLow, axisHigh;
    std::vector<std::string> labels;
  } cases[] = {
      {-2.5, 2.5, 7, false, -2.5, 2.5, {"-2", "-1", "0", "1", "2"}},
      {0, 0.97, 6, true, 0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {0, 2.04, 11, true, 0, 2.25, {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25", "1.50", "1.75", "2.00", "2.25"}},
      {1.3, 12.8, 8, false, 1.3, 12.8, {"2", "4", "6", "8", "10", "12"}},
      {-0.31, 0.29, 5, true, -0.4, 0.4, {"-0.4", "-0.2", "0.0", "0.2", "0.4"}},
      {5, 5, 5, true, 4.5, 5.5, {"4.50", "4.75", "5.00", "5.25", "5.50"}},  // no width: widened
      {0, 0, 3, false, -1, 1, {"-1", "0", "1"}},
      {nan, 1, 3, true, 0, 1, {"0.0", "0.5", "1.0"}},  // no finite data
      {2, 1, 3, true, 0, 1, {"0.0", "0.5", "1.0"}},    // no data at all
      {1e-8, 3e-8, 3, true, 1e-8, 3e-8, {"1e-08", "2e-08", "3e-08"}},
      {0, 4.5e7, 4, true, 0, 6e7, {"0", "2e+07", "4e+07", "6e+07"}},
  };
  for (const auto& c : cases) {
    const AxisTicks axis = axisTicks(c.low, c.high, c.most, c.extend);
    // The ends of an extended axis are products of a count and a step, so they may miss the
    // decimal literal by a rounding error.
    EXPECT_NEAR(axis.low, c.axisLow, 1e-12) << c.low << " " << c.high;
    EXPECT_NEAR(axis.high, c.axisHigh, 1e-12) << c.low << " " << c.high;
    EXPECT_EQ(labels(axis), c.labels) << c.low << " " << c.high;
    EXPECT_LE(axis.ticks.size(), static_cast<std::size_t>(c.most));
  }
}

TEST(AxisTicks, NeverMoreTicksThanAsked) {
  // With the low end at a tenth below zero the ranges cross zero, where an extended axis needs
  // three ticks even at a coarse step.
  for (const double high : {0.001, 0.7, 1.0, 3.3, 17.0, 99.9, 1234.5}) {
    // Starts at 3 because an extended axis raises a lower limit to 3.
    for (int most = 3; most <= 11; ++most) {
      for (const bool extend : {false, true}) {
        const AxisTicks axis = axisTicks(-0.1 * high, high, most, extend);
        EXPECT_LE(axis.ticks.size(), static_cast<std::size_t>(most)) << high << " " << most;
        EXPECT_GE(axis.ticks.size(), 1u) << high << " " << most;
        // Holds in both modes: the range stays the data's own or grows outwards.
        EXPECT_LE(axis.low, -0.1 * high);
        EXPECT_GE(axis.high, high);
        for (const double tick : axis.ticks) {
          // The slack, relative to the range, allows for rounding in the ticks.
          EXPECT_GE(tick, axis.low - 1e-9 * high);
          EXPECT_LE(tick, axis.high + 1e-9 * high);
        }
      }
    }
  }
}

}  // namespace
}  // namespace marlowen
