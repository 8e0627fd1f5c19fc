#include "app/analyze_project.h"

#include "app/format_number.h"
#include "app/report_project.h"
#include "project/project_write.h"
#include "stats/expected_total.h"
#include "stats/kernel_weights.h"
#include "stats/normal_distribution.h"
#include "stats/option_curves.h"
#include "stats/item_score_errors.h"
#include "stats/rank_scores.h"

namespace marlowen {
namespace {

std::string monotonicityQuestion(float smoothing) {
  return std::string("Expected score function not monotone.  ") +
         "It is strongly recommended to stop now, " +
         "and redo the analyses with a larger smoothing parameter.  " + "The current value is " +
         formatNumber(smoothing, 2) + ".  Do you want to continue?";
}

template <typename Source, typename Target>
void copyInto(const Source& source, Target& target) {
  std::copy(source.begin(), source.end(), target.begin());
}

}  // namespace

Step analyzeProject(RunInterface& ui, const AnalysisOptions& options, ProjectSet& project) {
  QVScale& header = project.header;
  const std::vector<float>& grid = project.normalDisplayValues;
  const std::size_t d = grid.size();

  std::vector<int> scoreOrder(project.scores.size());
  std::vector<float> normalScores(project.scores.size());
  std::array<float, 5> scoreQuantiles{};
  rankScores(project.scores, scoreOrder, normalScores, scoreQuantiles);
  copyInto(scoreQuantiles, header.expectedScoreReference);
  ui.keepResponsive();

  ui.setProgress(40);
  KernelWeights kernel;
  if (!buildKernelWeights(options.smoothing, grid, static_cast<std::uint32_t>(project.scores.size()),
                          kernel)) {
    return failWith(ui, "No examinees are expected near the outermost display values; "
                        "narrow the limits or raise the smoothing parameter.");
  }
  switch (buildOptionCurves(grid, normalScores, kernel, options.monotoneRightAnswer, project.items,
                            project.options, project.dataPath, [&ui] { ui.keepResponsive(); })) {
    case DataStatus::ok:
      break;
    case DataStatus::tooShort:
      return failWith(ui, "Data file " + project.dataPath +
                              " holds fewer answers than the project header says");
    case DataStatus::cannotOpen:
      return failWith(ui, "Unable to read file " + project.dataPath);
  }

  ui.setProgress(50);
  computeItemScoreErrors(kernel, project.optionWeights, project.items, project.options);

  ui.setProgress(60);
  for (std::size_t i = 0; i < d; ++i) header.normalDensityValues[i] = normalDensity(grid[i]);

  TestFunctions functions;
  functions.expectedTotal.resize(d);
  functions.totalVariance.resize(d);
  functions.expectedSlope.resize(d);
  functions.expectedDensity.resize(d);
  functions.expectedScoreValues.resize(d);
  const bool monotone = computeExpectedTotal(
      {functions.expectedTotal, functions.totalVariance, functions.expectedSlope, functions.expectedDensity},
      grid, project.optionWeights, project.items, project.options);
  if (!monotone && !ui.askYesNo(monotonicityQuestion(options.smoothing), "Monotonicity Check")) {
    return Step::cancelled;
  }
  const ExpectedScoreMoments moments = computeExpectedScoreMoments(
      functions.expectedTotal, functions.expectedDensity, functions.expectedScoreValues);
  functions.expectedMean = moments.mean;
  functions.expectedSD = moments.standardDeviation;
  for (std::size_t i = 0; i < d; ++i) {
    header.expectedScorePoints[i] = functions.expectedScoreValues[i];
    header.expectedTotalMilli[i] = static_cast<float>(functions.expectedTotal[i]);
    header.totalVarianceMilli[i] = static_cast<float>(functions.totalVariance[i]);
    header.expectedScoreDensity[i] = functions.expectedDensity[i];
  }

  if (Step step = reportProject(ui, functions, project); step != Step::goOn) return step;

  ui.setProgress(90);
  header.resultsPresent = true;
  if (!writeProjectBack(project.projectPath, header, project.items, project.options)) {
    return failWith(ui, "Unable to write project file " + project.projectPath);
  }
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
