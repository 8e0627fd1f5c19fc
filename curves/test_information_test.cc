#include "curves/test_information.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

using Quadratic = QuadCoefficients;

// Items with the fitted coefficients of their options, item after item.
struct TestModel {
  testing::ItemRecords records;
  std::vector<Quadratic> coefficients;
  void addItem(const std::vector<Quadratic>& logits) {
    records.add('S', 0, std::string(logits.size(), 'a'), std::vector<float>(logits.size(), 0.0f));
    coefficients.insert(coefficients.end(), logits.begin(), logits.end());
  }
  std::vector<float> information(const std::vector<float>& x) const {
    return computeTestInformation(records.view(), coefficients, x);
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

TEST(TestInformation, SumsTheItems) {
  const std::vector<Quadratic> first{{0.0f, 1.0f, 0.0f}, {0.3f, -0.4f, -0.2f}, {-0.5f, 0.2f, -0.05f}};
  const std::vector<Quadratic> second{{1.2f, -0.3f, -0.01f}, {0.0f, 0.1f, 0.0f}};
  const std::vector<float> x{2.0f, 7.5f, 13.0f};
  TestModel model;
  model.addItem(first);
  model.addItem(second);
  const std::vector<float> got = model.information(x);
  for (std::size_t j = 0; j < x.size(); ++j) {
    const double want = itemInformation(first, x[j]) + itemInformation(second, x[j]);
    EXPECT_NEAR(got[j], want, 1e-5 * (1 + want)) << x[j];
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
