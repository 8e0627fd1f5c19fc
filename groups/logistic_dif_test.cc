#include "groups/logistic_dif.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace marlowen {
namespace {

// {score, focal, right, count}
ScoreCell cell(int score, int focal, int right, int count) { return {double(score), focal == 1, double(right), double(count)}; }

// Three samples of 2 x 300 examinees with scores 0..10, the focal group 0.5
// SD lower: no difference, a uniform one (-0.8 on the logit) and a
// non-uniform one (slope +0.5 for the focal group). The figures are R's
// glm(binomial) on the examinees one by one (y ~ s, y ~ s + g,
// y ~ s + g + s:g), the chi-squares from logLik, Nagelkerke's R-squared from
// logLik of those models and of y ~ 1.
TEST(LogisticDif, EqualsTheFitsOfAGeneralLinearModel) {
  const struct {
    std::vector<ScoreCell> cells;
    double uniform, uniformP, nonUniform, nonUniformP, deltaR2;
    DifferenceClass expected;
  } cases[] = {
      {{cell(0, 0, 0, 4),   cell(1, 0, 1, 12),  cell(2, 0, 5, 22),  cell(3, 0, 12, 40), cell(4, 0, 20, 49),
        cell(5, 0, 27, 50), cell(6, 0, 32, 56), cell(7, 0, 22, 34), cell(8, 0, 16, 19), cell(9, 0, 5, 8),
        cell(10, 0, 5, 6),  cell(0, 1, 3, 14),  cell(1, 1, 2, 18),  cell(2, 1, 5, 29),  cell(3, 1, 20, 54),
        cell(4, 1, 30, 71), cell(5, 1, 22, 48), cell(6, 1, 22, 35), cell(7, 1, 7, 18),  cell(8, 1, 6, 9),
        cell(9, 1, 1, 1),   cell(10, 1, 3, 3)},
       0.0426770305, 0.836334603, 0.7437485301, 0.3884627299, 0.0015595547, DifferenceClass::a},
      {{cell(0, 0, 1, 4),   cell(1, 0, 2, 14),  cell(2, 0, 3, 16),  cell(3, 0, 7, 34),  cell(4, 0, 17, 42),
        cell(5, 0, 33, 56), cell(6, 0, 29, 48), cell(7, 0, 33, 41), cell(8, 0, 23, 30), cell(9, 0, 8, 8),
        cell(10, 0, 6, 7),  cell(0, 1, 0, 8),   cell(1, 1, 1, 26),  cell(2, 1, 4, 37),  cell(3, 1, 5, 47),
        cell(4, 1, 14, 59), cell(5, 1, 23, 55), cell(6, 1, 13, 34), cell(7, 1, 7, 21),  cell(8, 1, 5, 7),
        cell(9, 1, 3, 5),   cell(10, 1, 1, 1)},
       23.5423074202, 1.221969994e-06, 0.2666985265, 0.6055550763, 0.0422802129, DifferenceClass::b},
      {{cell(0, 0, 1, 6),   cell(1, 0, 0, 7),   cell(2, 0, 4, 27),  cell(3, 0, 13, 37), cell(4, 0, 20, 59),
        cell(5, 0, 28, 57), cell(6, 0, 24, 34), cell(7, 0, 23, 34), cell(8, 0, 13, 19), cell(9, 0, 10, 14),
        cell(10, 0, 6, 6),  cell(0, 1, 0, 25),  cell(1, 1, 0, 13),  cell(2, 1, 3, 29),  cell(3, 1, 6, 43),
        cell(4, 1, 16, 56), cell(5, 1, 28, 53), cell(6, 1, 24, 35), cell(7, 1, 20, 25), cell(8, 1, 11, 14),
        cell(9, 1, 5, 5),   cell(10, 1, 2, 2)},
       0.2374426704, 0.626059285, 10.3887450142, 0.001267857687, 0.0180157248, DifferenceClass::a},
  };
  for (const auto& c : cases) {
    const std::optional<LogisticDif> result = logisticDif(c.cells);
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->uniformChiSquare, c.uniform, 1e-4);
    EXPECT_NEAR(result->uniformP, c.uniformP, 1e-4);
    EXPECT_NEAR(result->nonUniformChiSquare, c.nonUniform, 1e-4);
    EXPECT_NEAR(result->nonUniformP, c.nonUniformP, 1e-4);
    EXPECT_NEAR(result->deltaR2, c.deltaR2, 1e-6);
    EXPECT_EQ(result->differenceClass, c.expected) << c.deltaR2;
  }
}

TEST(LogisticDif, UndefinedWithoutBothAnswersOrBothGroups) {
  const std::vector<ScoreCell> allRight = {cell(1, 0, 5, 5), cell(2, 1, 7, 7)};
  const std::vector<ScoreCell> oneGroup = {cell(1, 0, 2, 5), cell(2, 0, 4, 7), cell(3, 1, 0, 0)};
  EXPECT_FALSE(logisticDif(allRight));
  EXPECT_FALSE(logisticDif(oneGroup));
  // Right answers exactly from score 2 on: the fit stops at the limit and
  // the figures stay finite.
  const std::vector<ScoreCell> separated = {cell(0, 0, 0, 5), cell(1, 1, 0, 5), cell(2, 0, 6, 6), cell(3, 1, 4, 4)};
  const std::optional<LogisticDif> result = logisticDif(separated);
  ASSERT_TRUE(result);
  EXPECT_TRUE(std::isfinite(result->uniformChiSquare) && std::isfinite(result->deltaR2));
}

TEST(LogisticDif, ChiSquareTail) {
  EXPECT_NEAR(chiSquareOneP(3.841458820694124), 0.05, 1e-12);
  EXPECT_EQ(chiSquareOneP(0.0), 1.0);
}

}  // namespace
}  // namespace marlowen
