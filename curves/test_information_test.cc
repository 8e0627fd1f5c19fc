#include "curves/test_information.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace marlowen {
namespace {

using Quadratic = std::array<float, 3>;

// Options item after item, their coefficients in `slot`.
struct TestModel {
  std::vector<int> counts;
  std::vector<QVOptions> options;
  void addItem(const std::vector<Quadratic>& logits, int slot = 0) {
    counts.push_back(static_cast<int>(logits.size()));
    for (const Quadratic& q : logits) {
      QVOptions& option = options.emplace_back();
      option.quadCoefficients.fill(99.0f);  // the other slot must not be read
      std::copy(q.begin(), q.end(), option.quadCoefficients.begin() + slot);
    }
  }
  std::vector<float> information(const std::vector<float>& x, int slot = 0) const {
    std::vector<float> out(x.size(), -1.0f);
    computeTestInformation(counts, options, out, x, slot);
    return out;
  }
};

// Information of one item at x, in double precision.
double itemInformation(const std::vector<Quadratic>& logits, double x) {
  double sum = 0, mean = 0, square = 0;
  for (const Quadratic& q : logits) sum += std::exp(q[0] + q[1] * x + q[2] * x * x);
  for (const Quadratic& q : logits) {
    const double p = std::exp(q[0] + q[1] * x + q[2] * x * x) / sum;
    const double g = q[1] + 2 * q[2] * x;
    mean += p * g;
    square += p * g * g;
  }
  return square - mean * mean;
}

TEST(TestInformation, ItemsWithoutSpreadOfSlopesContributeNothing) {
  TestModel model;
  model.addItem({{0.4f, 1.0f, -0.2f}});                                            // one option
  model.addItem({{0.0f, 0.5f, -0.1f}, {1.0f, 0.5f, -0.1f}, {-2.0f, 0.5f, -0.1f}});  // same slopes
  for (float value : model.information({-2.0f, -0.5f, 0.0f, 1.5f})) EXPECT_NEAR(value, 0.0f, 1e-6);
}

TEST(TestInformation, KeyAgainstAnEquallyLikelyOptionGivesAQuarterOfTheSquaredSlopeGap) {
  // Key (0, 1, 0); the other option's logit 0.8 - 0.6 x meets x at x = 0.5.
  TestModel model;
  model.addItem({{0.0f, 1.0f, 0.0f}, {0.8f, -0.6f, 0.0f}});
  EXPECT_NEAR(model.information({0.5f})[0], 1.6 * 1.6 / 4, 1e-6);
}

TEST(TestInformation, SumsTheItemsOnTheScaleOfTheSlot) {
  const std::vector<Quadratic> first{{0.0f, 1.0f, 0.0f}, {0.3f, -0.4f, -0.2f}, {-0.5f, 0.2f, -0.05f}};
  const std::vector<Quadratic> second{{1.2f, -0.3f, -0.01f}, {0.0f, 0.1f, 0.0f}};
  const std::vector<float> x{2.0f, 7.5f, 13.0f};
  for (int slot : {0, 3}) {
    TestModel model;
    model.addItem(first, slot);
    model.addItem(second, slot);
    const std::vector<float> got = model.information(x, slot);
    for (std::size_t j = 0; j < x.size(); ++j) {
      const double want = itemInformation(first, x[j]) + itemInformation(second, x[j]);
      EXPECT_NEAR(got[j], want, 1e-5 * (1 + want)) << slot << " " << x[j];
    }
  }
}

TEST(TestInformation, LogitsBeyondTheRangeOfTheExponentialStayFinite) {
  // e^100 and e^-200 do not fit a float; the probabilities e/(1+e) and
  // 1/(1+e) and the slope gap of 1 give e/(1+e)^2.
  const double want = std::exp(1.0) / ((1 + std::exp(1.0)) * (1 + std::exp(1.0)));
  for (float a : {100.0f, -200.0f}) {
    TestModel model;
    model.addItem({{a, 1.0f, 0.0f}, {a - 1, 0.0f, 0.0f}});
    EXPECT_NEAR(model.information({0.0f})[0], want, 1e-6) << a;
  }
}

}  // namespace
}  // namespace marlowen
