/*
 * Runs the kernel analysis on a simulated project and compares the item analysis it gathers on the
 * way with one computed separately from the same answers. The combined run reads the answers in
 * three parts, the separate one in a single part, so a mistake in joining the parts shows as a
 * difference. The separate one takes its curves from the records, so the results of each run are
 * stored there first.
 */
#include "analysis/kernel_analysis.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/results_records.h"
#include "project/project_file.h"
#include "stats/display_grid.h"
#include "stats/scoring.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

// Sums added up in parts can round differently from sums added in one run, so real numbers get
// this tolerance while counts and flags must be equal.
constexpr double tight = 1e-12;

void expectNear(const std::optional<double>& gathered, const std::optional<double>& alone, const char* what) {
  // Stops this helper when just one side has a value, so that the lines below never dereference an
  // empty optional. The calling test goes on to its next check.
  ASSERT_EQ(gathered.has_value(), alone.has_value()) << what;
  if (gathered) {
    EXPECT_NEAR(*gathered, *alone, tight) << what;
  }
}

void expectNear(const AnswerStatistics& gathered, const AnswerStatistics& alone) {
  EXPECT_EQ(gathered.count, alone.count);
  EXPECT_NEAR(gathered.proportion, alone.proportion, tight);
  expectNear(gathered.meanCriterion, alone.meanCriterion, "mean criterion");
  expectNear(gathered.restCorrelation, alone.restCorrelation, "option-rest");
}

// The item analysis gathered while the kernel analysis counts the answers,
// the examinees read in three parts at once, is the item analysis that
// reads the answers on its own in one part, flags included, with either
// rest score; and it is there only when asked for.
TEST(KernelAnalysis, GathersTheItemAnalysisInItsCountingPass) {
  // Three parts of equal size are impossible here: 3001 is 3 x 1000 + 1.
  constexpr int examinees = 3001;
  const testing::ProjectPlan plan = testing::mixedProject(7, 3, examinees, "");
  std::istringstream in(testing::projectBytes(plan));
  ProjectRecords records;
  ASSERT_TRUE(readProject(in, records).ok());
  const ProjectItems items(records.items, records.options);
  const std::string answers = testing::simulateAnswers(plan.items, examinees, 5);
  // Both sources hold the same answer bytes and differ only in their number of parts.
  ResponseBytes inParts(answers, examinees, items.size());
  inParts.setPartCount(3);
  ResponseBytes whole(answers, examinees, items.size());
  whole.setPartCount(1);
  std::vector<float> scores(examinees);
  // Fills `scores`, which both analyses then take as their criterion. Scores without variation
  // would end the test here.
  ASSERT_EQ(scoreDataFile(whole, items, scores), ScoringResult::varied);
  const AnalysisOptions options;
  const std::vector<float> grid = buildDisplayGrid(options.lowerLimit, options.upperLimit, 51);

  ProjectAnalysis without;
  // The empty braces are the hooks: no progress is reported, and an expected total that does not
  // rise cannot stop the run.
  ASSERT_EQ(analyseProjectAnswers(items, scores, options, grid, inParts, "answers", {}, without).end,
            AnalysisOutcome::End::complete);
  EXPECT_FALSE(without.itemAnalysis);

  for (const bool givenScores : {false, true}) {
    SCOPED_TRACE(givenScores);
    // The threshold is set explicitly so that the check of `weakItemRest` below can show that the
    // request's value reaches the results.
    const ItemAnalysisRequest request{givenScores, {.weakItemRest = 0.3}};
    ProjectAnalysis analysis;
    ASSERT_EQ(analyseProjectAnswers(items, scores, options, grid, inParts, "answers", {}, analysis, request).end,
              AnalysisOutcome::End::complete);
    ASSERT_TRUE(analysis.itemAnalysis);
    const ItemAnalysisResults& gathered = *analysis.itemAnalysis;

    // The item analysis on its own reads the curves from the records.
    storeResults({options, grid}, analysis.results, records);
    ItemAnalysisResults alone;
    // Gets the same thresholds as the combined run, and 51 is the size of the grid the stored
    // curves were computed on.
    ASSERT_EQ(analyseProjectItems(whole, items, scores, givenScores, 51, request.thresholds, alone), DataStatus::ok);

    EXPECT_EQ(gathered.givenScores, givenScores);
    EXPECT_EQ(gathered.thresholds.weakItemRest, 0.3);
    EXPECT_EQ(gathered.flags, alone.flags);
    // The sizes are asserted first because the loop indexes both lists by the same number.
    ASSERT_EQ(gathered.statistics.items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      const ItemStatistics& g = gathered.statistics.items[i];
      const ItemStatistics& a = alone.statistics.items[i];
      EXPECT_EQ(g.answered, a.answered);
      EXPECT_EQ(g.omitted, a.omitted);
      EXPECT_NEAR(g.mean, a.mean, tight);
      EXPECT_NEAR(g.standardDeviation, a.standardDeviation, tight);
      expectNear(g.proportionRight, a.proportionRight, "proportion right");
      expectNear(g.itemTotal, a.itemTotal, "item-total");
      expectNear(g.itemRest, a.itemRest, "item-rest");
      expectNear(g.alphaIfDeleted, a.alphaIfDeleted, "alpha if deleted");
      ASSERT_EQ(g.options.size(), a.options.size());
      // The unnamed overload for answer statistics is chosen here; the one for optional values
      // takes a text that says which value differed.
      for (std::size_t o = 0; o < g.options.size(); ++o) expectNear(g.options[o], a.options[o]);
      expectNear(g.omittedAnswers, a.omittedAnswers);
    }
    const TestStatistics& g = gathered.statistics.test;
    const TestStatistics& a = alone.statistics.test;
    EXPECT_EQ(g.examinees, a.examinees);
    EXPECT_NEAR(g.mean, a.mean, tight);
    EXPECT_NEAR(g.standardDeviation, a.standardDeviation, tight);
    expectNear(g.alpha, a.alpha, "alpha");
    expectNear(g.standardError, a.standardError, "standard error");
  }
}

}  // namespace
}  // namespace marlowen
