/*
 * Sums over the items the information of a multinomial logit model whose logits are quadratics in
 * x. At each x, an item's slice of the coefficients goes to a helper that turns logits into option
 * probabilities and returns the variance of the logits' slopes under them. Arithmetic runs in
 * double, but each stored sum is rounded to float.
 */
#include "curves/test_information.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "project/project_format.h"

namespace marlowen {
namespace {

// The information of one item's options at x.
float itemInformation(std::span<const QuadCoefficients> coefficients, double x) {
  const int optionCount = static_cast<int>(coefficients.size());
  float terms[maxOptionsPerItem] = {};
  float logits[maxOptionsPerItem] = {};
  float total = 0.0f;
  for (int k = 0; k < optionCount; ++k) {
    const QuadCoefficients& q = coefficients[k];
    logits[k] = static_cast<float>(q[0] + q[1] * x + q[2] * x * x);
    terms[k] = static_cast<float>(std::exp(static_cast<double>(logits[k])));
    total = static_cast<float>(total + static_cast<double>(terms[k]));
  }
  // Logits beyond the range of the exponential would give infinity over
  // infinity (or zero over zero); shifting them all by the largest leaves the
  // probabilities as they are and keeps every term finite.
  if (optionCount > 0 && !(total > 0.0f && total <= std::numeric_limits<float>::max())) {
    // After the shift the largest term is exp(0) = 1, so total is at least 1 and the division
    // below is well defined. Logits 100 and 99 become terms 1 and about 0.368.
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
    const QuadCoefficients& q = coefficients[k];
    const double p = static_cast<float>(terms[k] / static_cast<double>(total));
    const double g = static_cast<float>(q[1] + 2.0 * q[2] * x);
    squares = static_cast<float>(squares + p * g * g);
    slopes = static_cast<float>(slopes + p * g);
  }
  // The mean square less the squared mean: slopes 1 and -0.6 at equal probabilities give 0.68 -
  // 0.04 = 0.64.
  return static_cast<float>(squares - static_cast<double>(slopes) * slopes);
}

}  // namespace

std::vector<float> computeTestInformation(const ProjectItems& items,
                                          std::span<const QuadCoefficients> coefficients,
                                          std::span<const float> x) {
  // The slices below are cut by option position, so a shorter array would be read past its end.
  assert(coefficients.size() == items.optionTotal());
  std::vector<float> out(x.size());
  for (std::size_t j = 0; j < x.size(); ++j) {
    float information = 0.0f;
    for (const ItemView& item : items) {
      information = static_cast<float>(
          information +
          static_cast<double>(itemInformation(coefficients.subspan(item.firstOption, item.options.size()), x[j])));
    }
    out[j] = information;
  }
  return out;
}

}  // namespace marlowen
