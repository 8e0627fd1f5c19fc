#pragma once

#include <span>
#include <string_view>

#include "project/qv_scale.h"

// The three display scales an analysed project stores, value by value: the
// standard-normal scores, the expected total score and the arc length at the
// same display points.
namespace marlowen {

enum class DisplayScale { normal, expectedScore, arcLength };

inline constexpr DisplayScale allDisplayScales[] = {DisplayScale::normal, DisplayScale::expectedScore,
                                                    DisplayScale::arcLength};

// One scale's arrays in a header: its value and its density at each of the
// first `displayCount` display points, and its five reference values.
struct ScaleArrays {
  std::span<const float> points;
  std::span<const float> density;
  std::span<const float, 5> references;
};

// Views into `header`, which must outlive them and hold a display count
// within 1..101 (as reading a project file checks).
ScaleArrays scaleArrays(const QVScale& header, DisplayScale scale);

// The scale's name as an axis shows it: "Standard normal score",
// "Expected total score" or "Arc length".
std::string_view scaleTitle(DisplayScale scale);

// What the scale's five reference values are, as the plots' legends and the
// report's reference table name them, before referencePercents: the standard
// normal quantiles of 5, 25, 50, 75 and 95%, the observed test scores at
// those percentages (not values of the expected total score), or the arc
// length at the normal quantiles.
std::string_view referenceName(DisplayScale scale);
inline constexpr std::string_view referencePercents = "5, 25, 50, 75, 95%";

}  // namespace marlowen
