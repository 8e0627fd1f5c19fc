/*
 * Maps a display scale to the header arrays that hold it and to the texts that name it. The three
 * functions switch over the same enumeration, so a new scale needs a case in each; without one it
 * would be shown as the arc length.
 */
#include "report/display_scale.h"

#include <cassert>

namespace marlowen {

ScaleArrays scaleArrays(const QVScale& header, DisplayScale scale) {
  // Checked before the conversion, which would turn a negative count into a huge one; first(count)
  // must not exceed the array.
  assert(header.displayCount >= 1 && header.displayCount <= QVScale::arrayLength);
  const auto count = static_cast<std::size_t>(header.displayCount);
  switch (scale) {
    case DisplayScale::normal:
      return {std::span(header.normalPoints).first(count), std::span(header.normalDensityValues).first(count),
              header.normalReference};
    case DisplayScale::expectedScore:
      return {std::span(header.expectedScorePoints).first(count),
              std::span(header.expectedScoreDensity).first(count), header.expectedScoreReference};
    // Leaves the switch for the return below, so that every path returns a value.
    case DisplayScale::arcLength:
      break;
  }
  return {std::span(header.arcLengthPoints).first(count), std::span(header.arcLengthDensity).first(count),
          header.arcLengthReference};
}

std::string_view scaleTitle(DisplayScale scale) {
  switch (scale) {
    case DisplayScale::normal:
      return "Standard normal score";
    case DisplayScale::expectedScore:
      return "Expected total score";
    case DisplayScale::arcLength:
      break;
  }
  return "Arc length";
}

std::string_view referenceName(DisplayScale scale) {
  switch (scale) {
    case DisplayScale::normal:
      return "Standard normal quantiles";
    case DisplayScale::expectedScore:
      return "Observed test score quantiles";
    case DisplayScale::arcLength:
      break;
  }
  return "Arc length at the normal quantiles";
}

}  // namespace marlowen
