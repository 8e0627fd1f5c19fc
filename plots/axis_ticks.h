#pragma once

#include <string>
#include <vector>

namespace marlowen {

// The range of one chart axis and its ticks at round values (1, 2, 2.5 or 5
// times a power of ten apart).
struct AxisTicks {
  double low = 0.0;
  double high = 1.0;
  std::vector<double> ticks;  // ascending, within low..high
  int decimals = 0;           // digits after the point that set the ticks apart; -1: use exponents
};

// An axis over the values from `dataLow` to `dataHigh` with at most
// `maxTicks` ticks, and at least one. With `extendToTicks` the range grows to
// the ticks just outside the data (then `maxTicks` counts as 3 at least);
// otherwise it is the data's own. A range of no
// width is widened around its value; one that is empty (dataLow above
// dataHigh) or not finite becomes 0 to 1.
AxisTicks axisTicks(double dataLow, double dataHigh, int maxTicks, bool extendToTicks);

// A tick's label: fixed notation with the axis's decimals ("0.25", "-1",
// "100"), or four significant digits with an exponent ("1.5e-07") where the
// values are very small or very large.
std::string tickText(double value, const AxisTicks& axis);

}  // namespace marlowen
