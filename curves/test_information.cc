#include "curves/test_information.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/run_settings.h"

namespace marlowen {
namespace {

// The information of one item's options at x.
float itemInformation(const QVOptions* itemOptions, int optionCount, double x, int slot) {
  float terms[RunSettings::maxOptionsPerItem] = {};
  float logits[RunSettings::maxOptionsPerItem] = {};
  float total = 0.0f;
  for (int k = 0; k < optionCount; ++k) {
    const std::array<float, 6>& q = itemOptions[k].quadCoefficients;
    logits[k] = static_cast<float>(q[slot] + q[slot + 1] * x + q[slot + 2] * x * x);
    terms[k] = static_cast<float>(std::exp(static_cast<double>(logits[k])));
    total = static_cast<float>(total + static_cast<double>(terms[k]));
  }
  // Logits beyond the range of the exponential would give infinity over
  // infinity (or zero over zero); shifting them all by the largest leaves the
  // probabilities as they are and keeps every term finite.
  if (optionCount > 0 && !(total > 0.0f && total <= std::numeric_limits<float>::max())) {
    const double largest = *std::max_element(logits, logits + optionCount);
    total = 0.0f;
    for (int k = 0; k < optionCount; ++k) {
      terms[k] = static_cast<float>(std::exp(logits[k] - largest));
      total = static_cast<float>(total + static_cast<double>(terms[k]));
    }
  }
  float squares = 0.0f;
  float slopes = 0.0f;
  for (int k = 0; k < optionCount; ++k) {
    const std::array<float, 6>& q = itemOptions[k].quadCoefficients;
    const double p = static_cast<float>(terms[k] / static_cast<double>(total));
    const double g = static_cast<float>(q[slot + 1] + 2.0 * q[slot + 2] * x);
    squares = static_cast<float>(squares + p * g * g);
    slopes = static_cast<float>(slopes + p * g);
  }
  return static_cast<float>(squares - static_cast<double>(slopes) * slopes);
}

}  // namespace

void computeTestInformation(std::span<const int> itemOptionCounts,
                            std::span<const QVOptions> options, std::span<float> out,
                            std::span<const float> x, int slot) {
  for (std::size_t j = 0; j < x.size(); ++j) {
    float information = 0.0f;
    std::size_t firstOption = 0;
    for (int optionCount : itemOptionCounts) {
      information = static_cast<float>(
          information + static_cast<double>(itemInformation(options.data() + firstOption, optionCount, x[j], slot)));
      firstOption += static_cast<std::size_t>(optionCount);
    }
    out[j] = information;
  }
}

}  // namespace marlowen
