#include "groups/mantel_haenszel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace marlowen {
namespace {

// One stratum: the common odds ratio is the table's odds ratio and the
// variance of its logarithm Woolf's 1/A + 1/B + 1/C + 1/D.
TEST(MantelHaenszel, OneStratumGivesTheOddsRatioAndWoolfsVariance) {
  const std::vector<RightWrongTable> strata = {{30, 10, 20, 20}};
  const auto result = mantelHaenszel(strata);
  ASSERT_TRUE(result);
  EXPECT_DOUBLE_EQ(result->alpha, 3.0);
  EXPECT_NEAR(result->delta, -2.35 * std::log(3.0), 1e-12);
  EXPECT_NEAR(result->deltaError, 2.35 * std::sqrt(1.0 / 30 + 1.0 / 10 + 1.0 / 20 + 1.0 / 20), 1e-12);
  EXPECT_EQ(result->differenceClass, DifferenceClass::b);
}

TEST(MantelHaenszel, StrataOfOneOddsRatioPoolToIt) {
  const std::vector<RightWrongTable> strata = {{10, 5, 4, 8}, {20, 10, 8, 16}, {1, 0, 0, 0}, {0, 0, 0, 0}};
  const auto result = mantelHaenszel(strata);
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->alpha, 4.0, 1e-12);
}

TEST(MantelHaenszel, IsUndefinedWithoutDiscordantAnswers) {
  // Everybody right: no stratum has a wrong answer.
  EXPECT_FALSE(mantelHaenszel(std::vector<RightWrongTable>{{10, 0, 12, 0}, {5, 0, 4, 0}}));
  EXPECT_FALSE(mantelHaenszel(std::vector<RightWrongTable>{}));
}

TEST(ClassifyDifference, FollowsTheDeltaRules) {
  struct Case {
    double delta;
    double error;
    DifferenceClass expected;
  };
  const Case cases[] = {
      {0.9, 0.1, DifferenceClass::a},   // below 1
      {1.2, 0.7, DifferenceClass::a},   // not significantly different from 0
      {1.2, 0.3, DifferenceClass::b},
      {1.49, 0.01, DifferenceClass::b},  // below 1.5 however sure
      {1.6, 0.3, DifferenceClass::c},   // 0.6 above 1 is more than 1.645 errors
      {1.6, 0.4, DifferenceClass::b},   // ... and here it is not
      {-2.0, 0.5, DifferenceClass::c},  // either direction
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classifyDifference(c.delta, c.error), c.expected) << c.delta << " " << c.error;
  }
}

}  // namespace
}  // namespace marlowen
