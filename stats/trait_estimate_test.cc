#include "stats/trait_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "project/project_file.h"
#include "stats/answer_counts.h"
#include "stats/kernel_weights.h"
#include "stats/option_curves.h"
#include "stats/probability_floor.h"
#include "stats/rank_scores.h"
#include "stats/scoring.h"
#include "tests/support/binned_answers.h"
#include "tests/support/synthetic_project.h"
#include "tests/support/two_item_curves.h"

namespace marlowen {
namespace {

struct TwoItems : testing::TwoItemCurves {
  TraitEstimate estimate(const AnswerLogLikelihoods& table, const char* answers) const {
    std::vector<double> work(4);
    return estimateTrait(table, reinterpret_cast<const unsigned char*>(answers), theta, work);
  }
};

TEST(TraitEstimate, LogLikelihoodsOfEveryAnswer) {
  const TwoItems t;
  const AnswerLogLikelihoods table(t.view(), t.curves);
  EXPECT_EQ(table.row(0, '?'), nullptr);
  EXPECT_EQ(table.row(1, '1'), nullptr);
  EXPECT_DOUBLE_EQ(table.row(0, '1')[1], std::log(0.5));
  // A code two options share has their summed curve; a 0 gets the floor.
  EXPECT_DOUBLE_EQ(table.row(1, 'x')[0], std::log(probabilityFloor));
  EXPECT_DOUBLE_EQ(table.row(1, 'x')[2], std::log(0.6));
  EXPECT_DOUBLE_EQ(table.row(1, 'y')[3], std::log(probabilityFloor));
}

TEST(TraitEstimate, MaximumRefinedInsideMarkedAtTheEnds) {
  const TwoItems t;
  const AnswerLogLikelihoods table(t.view(), t.curves);
  // log .2, log .5, log .4 around display value 0: the parabola's vertex and
  // curvature, worked out by hand.
  const TraitEstimate inside = t.estimate(table, "1?");
  EXPECT_EQ(inside.maximum, TraitMaximum::inside);
  EXPECT_NEAR(inside.trait, 0.3041628599, 1e-9);
  EXPECT_NEAR(inside.standardError, 0.9368182851, 1e-9);

  const TraitEstimate upper = t.estimate(table, "0x");
  EXPECT_EQ(upper.maximum, TraitMaximum::upper);
  EXPECT_EQ(upper.trait, 2.0);
  EXPECT_TRUE(std::isnan(upper.standardError));

  const TraitEstimate lower = t.estimate(table, "?y");
  EXPECT_EQ(lower.maximum, TraitMaximum::lower);
  EXPECT_EQ(lower.trait, -1.0);

  const TraitEstimate none = t.estimate(table, "??");
  EXPECT_EQ(none.maximum, TraitMaximum::none);
  EXPECT_TRUE(std::isnan(none.trait));
}

TEST(TraitEstimate, ExpectedScoreAlongTheGrid) {
  const TwoItems t;
  const std::vector<double> expected = expectedScoreCurve(t.view(), t.curves);
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_NEAR(expected[0], 0.2, 1e-12);
  EXPECT_NEAR(expected[1], 0.8, 1e-12);
  EXPECT_NEAR(expected[2], 1.3, 1e-12);
  EXPECT_NEAR(expected[3], 1.6, 1e-12);
  EXPECT_NEAR(interpolateOnGrid(t.theta, expected, 0.5), 1.05, 1e-12);
  EXPECT_NEAR(interpolateOnGrid(t.theta, expected, -3.0), 0.2, 1e-12);
  EXPECT_NEAR(interpolateOnGrid(t.theta, expected, 2.0), 1.6, 1e-12);
}

TEST(TraitEstimate, EveryExamineeInDataOrderWithTheExpectedScore) {
  const TwoItems t;
  std::vector<std::uint64_t> examinees;
  std::vector<ExamineeTrait> traits;
  const auto keep = [&](std::uint64_t examinee, const ExamineeTrait& trait) {
    examinees.push_back(examinee);
    traits.push_back(trait);
  };
  EXPECT_EQ(estimateExamineeTraits(ResponseBytes("1?0x?y??", 4, 2), t.view(), t.curves, t.theta, keep),
            DataStatus::ok);
  EXPECT_EQ(examinees, (std::vector<std::uint64_t>{0, 1, 2, 3}));
  ASSERT_EQ(traits.size(), 4u);
  EXPECT_NEAR(traits[0].estimate.trait, 0.3041628599, 1e-9);
  EXPECT_NEAR(traits[0].expectedScore, 0.8 + 0.3041628599 * 0.5, 1e-9);
  EXPECT_EQ(traits[1].estimate.maximum, TraitMaximum::upper);
  EXPECT_NEAR(traits[1].expectedScore, 1.6, 1e-12);
  EXPECT_EQ(traits[2].estimate.maximum, TraitMaximum::lower);
  EXPECT_NEAR(traits[2].expectedScore, 0.2, 1e-12);
  EXPECT_EQ(traits[3].estimate.maximum, TraitMaximum::none);
  EXPECT_TRUE(std::isnan(traits[3].expectedScore));

  traits.clear();
  EXPECT_EQ(estimateExamineeTraits(ResponseBytes("1?0", 2, 2), t.view(), t.curves, t.theta, keep),
            DataStatus::tooShort);
  EXPECT_LT(traits.size(), 2u);
}

double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    syy += y[i] * y[i];
    sxy += x[i] * y[i];
  }
  return (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
}

TEST(TraitEstimate, FollowsTheTraitTheAnswersWereDrawnFrom) {
  // 40 multiple-choice items, curves estimated as the run does.
  const int examinees = 2000;
  const testing::ProjectPlan plan = testing::mixedProject(40, 0, examinees, "");
  std::istringstream bytes(testing::projectBytes(plan));
  ProjectRecords records;
  ASSERT_TRUE(readProject(bytes, records).ok());
  const ProjectItems items(records.items, records.options);
  const testing::SimulatedExaminees drawn = testing::simulateExaminees(plan.items, examinees, 3);
  const ResponseBytes responses(drawn.answers, examinees, items.size());
  const testing::BinnedAnswers binned = testing::binAsARunDoes(responses, items);
  const std::vector<float>& theta = binned.theta;
  KernelWeights kernel;
  ASSERT_TRUE(buildKernelWeights(0.5f, theta, examinees, kernel));
  const OptionCurves curves = buildOptionCurves(items, binned.counts, kernel, false);
  const AnswerLogLikelihoods table(items, curves.smoothed);

  std::vector<double> work(51), estimated;
  for (int e = 0; e < examinees; ++e) {
    const auto* answers = reinterpret_cast<const unsigned char*>(drawn.answers.data()) + e * items.size();
    const TraitEstimate estimate = estimateTrait(table, answers, theta, work);
    ASSERT_NE(estimate.maximum, TraitMaximum::none);
    estimated.push_back(estimate.trait);
  }
  EXPECT_GT(correlation(estimated, drawn.abilities), 0.9);

  std::string allRight;
  for (const testing::ItemPlan& item : plan.items) allRight.push_back(item.options[item.key].code);
  const TraitEstimate top =
      estimateTrait(table, reinterpret_cast<const unsigned char*>(allRight.data()), theta, work);
  EXPECT_EQ(top.maximum, TraitMaximum::upper);
  EXPECT_EQ(top.trait, theta.back());
  EXPECT_TRUE(std::isnan(top.standardError));
}

}  // namespace
}  // namespace marlowen
