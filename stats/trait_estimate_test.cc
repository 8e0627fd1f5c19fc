/*
 * Checks trait estimation on two scales. The first tests use a grid of four display values and two
 * items, small enough to compare the log-likelihood table, both estimation methods, the expected
 * score curve and the streaming over examinees with exact numbers. The later ones use one
 * simulated test, built on first use and shared, and check properties that should hold for
 * realistic curves: agreement with the abilities drawn, smooth errors, and similar errors within a
 * raw score. Answers are passed as strings with one byte per item, in item order, where '?' stands
 * for an answer that matches no option.
 */
#include "stats/trait_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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
    // Four values are the least that estimateTrait accepts for this grid of four. It needs eight,
    // for values and slopes, so these calls take the path that allocates its own buffer.
    std::vector<double> work(4);
    return estimateTrait(table, reinterpret_cast<const unsigned char*>(answers), theta, work);
  }
};

TEST(TraitEstimate, LogLikelihoodsOfEveryAnswer) {
  const TwoItems t;
  const AnswerLogLikelihoods table(t.view(), t.curves);
  EXPECT_EQ(table.row(0, '?'), nullptr);
  // Rows are looked up per item: '1' is a code of item 0, yet it has no row under item 1.
  EXPECT_EQ(table.row(1, '1'), nullptr);
  EXPECT_DOUBLE_EQ(table.row(0, '1')[1], std::log(0.5));
  // A code two options share has their summed curve; a 0 gets the floor.
  EXPECT_DOUBLE_EQ(table.row(1, 'x')[0], std::log(probabilityFloor));
  EXPECT_DOUBLE_EQ(table.row(1, 'x')[2], std::log(0.6));
  EXPECT_DOUBLE_EQ(table.row(1, 'y')[3], std::log(probabilityFloor));
}

// Reference values from R: the same monotone slopes, splinefunH for the
// splines, uniroot() on the derivative for the maximum and integrate() step
// by step for the posterior.
TEST(TraitEstimate, MaximumOfTheSplinesAndTheErrorFromTheInformation) {
  const TwoItems t;
  const AnswerLogLikelihoods table(t.view(), t.curves);
  const TraitEstimate inside = t.estimate(table, "1x");
  EXPECT_EQ(inside.maximum, TraitMaximum::inside);
  // The maximum lies between the display values 0 and 1, so it comes from a root of the cubic's
  // slope and not from a grid point.
  EXPECT_NEAR(inside.trait, 0.740975229813938, 1e-9);
  EXPECT_NEAR(inside.standardError, 1.09392233541143, 1e-9);
  // On the grid from -1 in steps of 1, t = 0.5 is position 1.5: step 1, halfway along.
  EXPECT_NEAR(answeredInformation(table, reinterpret_cast<const unsigned char*>("1x"), t.theta, 0.5),
              0.391718997298678, 1e-12);

  const TraitEstimate upper = t.estimate(table, "0x");
  EXPECT_EQ(upper.maximum, TraitMaximum::upper);
  // Exact equality holds because a maximum on a display value returns that grid value itself,
  // without interpolation.
  EXPECT_EQ(upper.trait, 2.0);
  EXPECT_TRUE(std::isnan(upper.standardError));

  // Item 0 has no row for '?', so the likelihood is item 1's row for 'y' alone.
  const TraitEstimate lower = t.estimate(table, "?y");
  EXPECT_EQ(lower.maximum, TraitMaximum::lower);
  EXPECT_EQ(lower.trait, -1.0);

  const TraitEstimate none = t.estimate(table, "??");
  EXPECT_EQ(none.maximum, TraitMaximum::none);
  EXPECT_TRUE(std::isnan(none.trait));
}

TEST(TraitEstimate, PosteriorMeanAndDeviationForEveryExamineeWithAnAnswer) {
  const TwoItems t;
  const AnswerLogLikelihoods table(t.view(), t.curves);
  // Eight values hold both the summed values and the slopes, so this buffer is used directly. Each
  // call overwrites it, which lets the calls share it.
  std::vector<double> work(8);
  const auto eap = [&](const char* answers) {
    return estimateTrait(table, reinterpret_cast<const unsigned char*>(answers), t.theta, work,
                         TraitMethod::expectedPosterior);
  };
  const TraitEstimate inside = eap("1x");
  // The place of the likelihood's maximum is reported under this method too, although the trait is
  // the posterior mean.
  EXPECT_EQ(inside.maximum, TraitMaximum::inside);
  // Five quadrature points per step of 1 leave an error of about 1e-5; on a
  // run's grid, steps of 0.1, it is far smaller.
  EXPECT_NEAR(inside.trait, 0.671002015168134, 2e-5);
  EXPECT_NEAR(inside.standardError, 0.490849190140506, 2e-5);
  // At an end of the grid the estimate and its error are finite all the same.
  for (const char* atEnd : {"0x", "?y"}) {
    const TraitEstimate estimate = eap(atEnd);
    EXPECT_NE(estimate.maximum, TraitMaximum::inside) << atEnd;
    // The quadrature points lie strictly inside the steps and their weights are positive, so the
    // mean falls strictly between the ends -1 and 2.
    EXPECT_TRUE(std::isfinite(estimate.trait) && estimate.trait > -1.0 && estimate.trait < 2.0) << atEnd;
    EXPECT_TRUE(std::isfinite(estimate.standardError) && estimate.standardError > 0.0) << atEnd;
  }
  // With no answer counted the estimate is returned before the method is considered, so the prior
  // alone yields no trait.
  EXPECT_TRUE(std::isnan(eap("??").trait));
}

TEST(TraitEstimate, ExpectedScoreAlongTheGrid) {
  const TwoItems t;
  const std::vector<double> expected = expectedScoreCurve(t.view(), t.curves);
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_NEAR(expected[0], 0.2, 1e-12);
  EXPECT_NEAR(expected[1], 0.8, 1e-12);
  EXPECT_NEAR(expected[2], 1.3, 1e-12);
  EXPECT_NEAR(expected[3], 1.6, 1e-12);
  // Halfway between the display values 0 and 1: 0.8 + 0.5 * (1.3 - 0.8) = 1.05.
  EXPECT_NEAR(interpolateOnGrid(t.theta, expected, 0.5), 1.05, 1e-12);
  EXPECT_NEAR(interpolateOnGrid(t.theta, expected, -3.0), 0.2, 1e-12);
  // The last grid value itself must take the end branch; a search for a larger grid value would
  // find none to interpolate towards.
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
  EXPECT_EQ(estimateExamineeTraits(ResponseBytes("1x0x?y??", 4, 2), t.view(), t.curves, t.theta, keep),
            DataStatus::ok);
  EXPECT_EQ(examinees, (std::vector<std::uint64_t>{0, 1, 2, 3}));
  ASSERT_EQ(traits.size(), 4u);
  EXPECT_NEAR(traits[0].estimate.trait, 0.740975229813938, 1e-9);
  // The expected score rises from 0.8 to 1.3 between the display values 0 and 1, so the trait is
  // multiplied by a slope of 0.5.
  EXPECT_NEAR(traits[0].expectedScore, 0.8 + 0.740975229813938 * 0.5, 1e-9);
  EXPECT_EQ(traits[1].estimate.maximum, TraitMaximum::upper);
  EXPECT_NEAR(traits[1].expectedScore, 1.6, 1e-12);
  EXPECT_EQ(traits[2].estimate.maximum, TraitMaximum::lower);
  EXPECT_NEAR(traits[2].expectedScore, 0.2, 1e-12);
  EXPECT_EQ(traits[3].estimate.maximum, TraitMaximum::none);
  EXPECT_TRUE(std::isnan(traits[3].expectedScore));

  traits.clear();
  // Three bytes cannot fill two records of two answers. Whether the complete first record is still
  // handed on is left open, so the count below is only bounded.
  EXPECT_EQ(estimateExamineeTraits(ResponseBytes("1?0", 2, 2), t.view(), t.curves, t.theta, keep),
            DataStatus::tooShort);
  EXPECT_LT(traits.size(), 2u);
}

// Pearson's correlation from running sums. Both series must vary, or the denominator is 0; a
// single NaN makes the result NaN, which fails a greater-than check.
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

// 40 multiple-choice items answered by 2,000 simulated examinees, curves
// estimated as the run does.
struct SimulatedTest {
  static constexpr int examinees = 2000;
  // Must stay declared before `drawn`, whose initializer reads the plan's items: members are
  // initialized in declaration order.
  testing::ProjectPlan plan = testing::mixedProject(40, 0, examinees, "");
  ProjectRecords records;
  testing::SimulatedExaminees drawn = testing::simulateExaminees(plan.items, examinees, 3);
  std::vector<float> theta;
  // Optional because the table has no default constructor and can be built only once the curves
  // exist, in the constructor's body.
  std::optional<AnswerLogLikelihoods> table;

  SimulatedTest() {
    std::istringstream bytes(testing::projectBytes(plan));
    // A constructor cannot use the ASSERT macros, which return from the function, so a failure
    // here is recorded and the setup goes on.
    EXPECT_TRUE(readProject(bytes, records).ok());
    const ProjectItems items(records.items, records.options);
    const ResponseBytes responses(drawn.answers, examinees, items.size());
    const testing::BinnedAnswers binned = testing::binAsARunDoes(responses, items);
    theta = binned.theta;
    KernelWeights kernel;
    EXPECT_TRUE(buildKernelWeights(0.5f, theta, examinees, kernel));
    // The curves are a temporary. That is enough, since the table computes its rows and slopes
    // into its own vectors while it is constructed.
    table.emplace(items, buildOptionCurves(items, binned.counts, kernel, false).smoothed);
  }
  const unsigned char* answersOf(int examinee) const {
    // Answers lie examinee after examinee, one byte per item: with 40 items, examinee 2 starts at
    // byte 80.
    return reinterpret_cast<const unsigned char*>(drawn.answers.data()) + examinee * records.items.size();
  }
  int scoreOf(int examinee) const {
    int score = 0;
    for (std::size_t i = 0; i < plan.items.size(); ++i) {
      const testing::ItemPlan& item = plan.items[i];
      // Both sides are unsigned bytes; a code above 127 in a signed char would otherwise be
      // negative and match no answer.
      score += answersOf(examinee)[i] == static_cast<unsigned char>(item.options[item.key].code);
    }
    return score;
  }
};

const SimulatedTest& simulated() {
  // Built once, by whichever test asks first, and handed out as const so that no test changes what
  // the others see.
  static const SimulatedTest test;
  return test;
}

TEST(TraitEstimate, FollowsTheTraitTheAnswersWereDrawnFrom) {
  const SimulatedTest& s = simulated();
  // Room for the values and slopes of up to 51 display values without a further allocation.
  std::vector<double> work(102), estimated;
  for (const TraitMethod method : {TraitMethod::maximumLikelihood, TraitMethod::expectedPosterior}) {
    estimated.clear();
    for (int e = 0; e < s.examinees; ++e) {
      const TraitEstimate estimate = estimateTrait(*s.table, s.answersOf(e), s.theta, work, method);
      // A trait of NaN would spoil the whole correlation, so the test stops here instead.
      ASSERT_NE(estimate.maximum, TraitMaximum::none);
      estimated.push_back(estimate.trait);
    }
    EXPECT_GT(correlation(estimated, s.drawn.abilities), 0.9);
  }

  std::string allRight;
  for (const testing::ItemPlan& item : s.plan.items) allRight.push_back(item.options[item.key].code);
  const auto* top = reinterpret_cast<const unsigned char*>(allRight.data());
  const TraitEstimate highest = estimateTrait(*s.table, top, s.theta, work);
  EXPECT_EQ(highest.maximum, TraitMaximum::upper);
  EXPECT_EQ(highest.trait, s.theta.back());
  EXPECT_TRUE(std::isnan(highest.standardError));
  const TraitEstimate posterior = estimateTrait(*s.table, top, s.theta, work, TraitMethod::expectedPosterior);
  // The normal prior pulls the mean inwards from the end of the grid, where the likelihood peaks,
  // but it must stay clearly high.
  EXPECT_GT(posterior.trait, 1.5);
  EXPECT_LT(posterior.trait, s.theta.back());
  EXPECT_GT(posterior.standardError, 0.0);
}

// For one answer pattern, the error 1 / sqrt(information) as a function of
// the trait: between neighbouring points 0.01 apart it changes by less than
// 3% anywhere on the display range. Errors read off a jagged likelihood
// jumped by factors of several between neighbouring display values.
TEST(TraitEstimate, ErrorIsSmoothInTheTraitForAFixedPattern) {
  const SimulatedTest& s = simulated();
  for (const int examinee : {0, 1, 2}) {
    double largestJump = 0.0, previous = 0.0;
    for (int step = 0; step <= 500; ++step) {
      // Computed from the step number so that rounding does not build up over the 501 points from
      // -2.5 to 2.5.
      const double t = -2.5 + step * 0.01;
      const double error = 1.0 / std::sqrt(answeredInformation(*s.table, s.answersOf(examinee), s.theta, t));
      // Zero information would give an infinite error, which is caught before it enters a ratio.
      ASSERT_TRUE(std::isfinite(error)) << t;
      if (step > 0) largestJump = std::max(largestJump, std::abs(error / previous - 1.0));
      previous = error;
    }
    EXPECT_LT(largestJump, 0.03) << "examinee " << examinee + 1;
  }
}

// Within one raw score the errors of the maximum-likelihood estimates stay
// within a factor of 3 of each other.
TEST(TraitEstimate, ErrorsAgreeWithinARawScore) {
  const SimulatedTest& s = simulated();
  // One slot for each raw score from 0 to 40. The starting values let the first error set both
  // bounds, and a largest error still at 0 marks a score without an inside estimate.
  std::vector<double> work(102), smallest(41, INFINITY), largest(41, 0.0);
  for (int e = 0; e < s.examinees; ++e) {
    const TraitEstimate estimate = estimateTrait(*s.table, s.answersOf(e), s.theta, work);
    // Estimates at an end of the grid have NaN as their error and cannot be compared.
    if (estimate.maximum != TraitMaximum::inside) continue;
    ASSERT_TRUE(std::isfinite(estimate.standardError)) << e;
    const int score = s.scoreOf(e);
    smallest[score] = std::min(smallest[score], estimate.standardError);
    largest[score] = std::max(largest[score], estimate.standardError);
  }
  for (int score = 0; score <= 40; ++score) {
    if (largest[score] > 0.0) {
      EXPECT_LE(largest[score] / smallest[score], 3.0) << "score " << score;
    }
  }
}

}  // namespace
}  // namespace marlowen
