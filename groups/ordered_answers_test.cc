#include "groups/ordered_answers.h"

#include <gtest/gtest.h>

#include <vector>

namespace marlowen {
namespace {

// An item scored 0/1 in three strata: {reference right, reference wrong,
// focal right, focal wrong}.
std::vector<ScoreStratum> rightWrongStrata() {
  const double tables[3][4] = {{10, 5, 6, 9}, {20, 4, 12, 8}, {7, 12, 3, 15}};
  std::vector<ScoreStratum> strata;
  for (const auto& t : tables) strata.push_back({t[0] + t[1], t[0], t[2] + t[3], t[2], t[0] + t[2]});
  return strata;
}

// On scores 0/1 Mantel's statistic is the Mantel-Haenszel chi-square
// without continuity correction: R's mantelhaen.test(correct = FALSE) on the
// same tables gives 6.8273385588, p 0.008977293474.
TEST(OrderedAnswers, OnRightAndWrongEqualsMantelHaenszel) {
  const std::optional<OrderedDifference> result = orderedDifference(rightWrongStrata(), 0.5);
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->chiSquare, 6.8273385588, 1e-9);
  EXPECT_NEAR(result->p, 0.008977293474, 1e-10);
  // (15 (6/15 - 10/15) + 20 (12/20 - 20/24) + 18 (3/18 - 7/19)) / 53
  EXPECT_NEAR(result->standardizedMeanDifference, -0.23204237007613376, 1e-12);
  EXPECT_NEAR(result->effectSize, -0.23204237007613376 / 0.5, 1e-12);
  EXPECT_EQ(result->differenceClass, DifferenceClass::c);
}

TEST(OrderedAnswers, ClassesNeedSignificanceAndSize) {
  // The same difference: C over a small standard deviation, B over a
  // larger one, A over one that makes it small.
  const struct {
    double standardDeviation;
    DifferenceClass expected;
  } cases[] = {{0.9, DifferenceClass::c}, {1.2, DifferenceClass::b}, {1.5, DifferenceClass::a}};
  for (const auto& c : cases) {
    EXPECT_EQ(orderedDifference(rightWrongStrata(), c.standardDeviation)->differenceClass, c.expected)
        << c.standardDeviation;
  }
  // Not significant, however large: one stratum of two examinees each.
  const std::vector<ScoreStratum> small = {{2, 0, 2, 2, 2}};
  const std::optional<OrderedDifference> result = orderedDifference(small, 0.5);
  ASSERT_TRUE(result);
  EXPECT_GT(result->effectSize, 0.25);
  EXPECT_EQ(result->differenceClass, DifferenceClass::a);
  // Scores that do not vary within a stratum: no test.
  const std::vector<ScoreStratum> constant = {{3, 6, 4, 8, 28}};
  EXPECT_FALSE(orderedDifference(constant, 0.5));
}

}  // namespace
}  // namespace marlowen
