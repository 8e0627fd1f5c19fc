/*
 * Chooses round tick positions for a chart axis and writes their labels. axisTicks first turns the
 * data range into one with a finite, positive width, then has roundStep search for the step, and
 * places the ticks at whole multiples of it. tickText needs the axis the tick came from, since the
 * axis carries the decimals and the width against which a value counts as zero.
 */
#include "plots/axis_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace marlowen {
namespace {

// `decimals` is what the multiples of `size` need: 0.25 is 2.5 times 10^-1, so one for the power
// and one for the half make 2.
struct Step {
  double size;
  int decimals;
};

// The smallest round step from which at most `maxTicks` ticks fall into
// low..high (or, extended, cover it).
Step roundStep(double low, double high, int maxTicks, bool extendToTicks) {
  // Must be positive and finite, or the logarithm below has no usable value.
  const double span = high - low;
  // Starts at the power of ten at or below span / maxTicks; smaller steps would give too many
  // ticks. For 0 to 0.97 with 6 ticks that is 0.1.
  int exponent = static_cast<int>(std::floor(std::log10(span / maxTicks)));
  for (;; ++exponent) {
    const double power = std::pow(10.0, exponent);
    // Each step is at most twice the one before, so the count cannot drop from too many ticks to
    // none.
    for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
      const double size = mantissa * power;
      const double first = extendToTicks ? std::floor(low / size) : std::ceil(low / size);
      const double last = extendToTicks ? std::ceil(high / size) : std::floor(high / size);
      if (last - first + 1 <= maxTicks) {
        return {size, std::max(0, -exponent + (mantissa == 2.5 ? 1 : 0))};
      }
    }
  }
}

}  // namespace

AxisTicks axisTicks(double dataLow, double dataHigh, int maxTicks, bool extendToTicks) {
  // Extended ticks around zero are at least three, whatever the step.
  maxTicks = std::max(maxTicks, extendToTicks ? 3 : 2);
  double low = dataLow;
  double high = dataHigh;
  if (!std::isfinite(low) || !std::isfinite(high) || low > high) {
    low = 0.0;
    high = 1.0;
  } else if (low == high) {
    // Zero has no size to take a tenth of, so it gets -1 to 1; 5 gets 4.5 to 5.5.
    const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
    low -= half;
    high += half;
  }
  // Two finite ends can lie infinitely far apart, as -1e308 and 1e308 do; the ends themselves then
  // serve as ticks.
  if (!std::isfinite(high - low)) return {low, high, {low, high}, -1};

  const Step step = roundStep(low, high, maxTicks, extendToTicks);
  AxisTicks axis;
  const double first = extendToTicks ? std::floor(low / step.size) : std::ceil(low / step.size);
  const double last = extendToTicks ? std::ceil(high / step.size) : std::floor(high / step.size);
  const int count = static_cast<int>(last - first) + 1;  // at most maxTicks, as the step was chosen
  // Multiplying, instead of adding the step again and again, keeps rounding errors from piling up.
  for (int k = 0; k < count; ++k) axis.ticks.push_back((first + k) * step.size);
  axis.low = extendToTicks ? axis.ticks.front() : low;
  axis.high = extendToTicks ? axis.ticks.back() : high;
  const double largest = std::max(std::abs(axis.low), std::abs(axis.high));
  // A step of 1e-8 needs 8 decimals, so its labels use exponents.
  axis.decimals = step.decimals > 6 || largest >= 1e7 ? -1 : step.decimals;
  return axis;
}

std::string tickText(double value, const AxisTicks& axis) {
  char buffer[64];
  // A tick at k times a step like 0.1 lands a hair beside zero.
  if (std::abs(value) < 1e-9 * (axis.high - axis.low)) value = 0.0;
  const auto [end, error] =
      axis.decimals < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4)
                        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                        axis.decimals);
  std::string text(buffer, end);
  if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
  return text;
}

}  // namespace marlowen
