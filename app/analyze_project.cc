#include "app/analyze_project.h"

#include "app/format_number.h"
#include "app/project_results.h"
#include "app/result_files.h"
#include "curves/test_information.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "project/project_write.h"
#include "project/text_cut.h"
#include "stats/answer_counts.h"
#include "stats/item_score_errors.h"
#include "stats/kernel_weights.h"
#include "stats/rank_scores.h"

namespace marlowen {
namespace {

std::string monotonicityQuestion(float smoothing) {
  return std::string("Expected score function not monotone.  ") +
         "It is strongly recommended to stop now, " +
         "and redo the analyses with a larger smoothing parameter.  " + "The current value is " +
         formatNumber(smoothing, 2) + ".  Do you want to continue?";
}

}  // namespace

Step analyzeProject(RunInterface& ui, const RunSettings& settings, ProjectSet& project,
                    AnalysedProject* kept) {
  const AnalysisOptions& options = settings.options;
  const std::vector<float>& grid = settings.normalDisplayValues;
  const int d = settings.displayCount();
  const std::size_t examinees = project.scores.size();
  const ProjectItems items(project.records.items, project.records.options);
  ProjectResults results;

  std::vector<int> scoreOrder(examinees);
  std::vector<float> normalScores(examinees);
  rankScores(project.scores, scoreOrder, normalScores, results.scoreQuantiles);
  ui.keepResponsive();

  ui.setProgress(40);
  KernelWeights kernel;
  if (!buildKernelWeights(options.smoothing, grid, static_cast<std::uint32_t>(examinees), kernel)) {
    return failWith(ui, "No examinees are expected near the outermost display values; "
                        "narrow the limits or raise the smoothing parameter.");
  }
  if (!itemScoreErrorsFit(items, kernel)) {
    return failWith(ui, "Standard errors of the expected item scores would be larger than the analysis "
                        "can hold; narrow the limits, raise the smoothing parameter or lower the option weights.");
  }
  AnswerCounts counts;
  const ResponseFile responses(project.dataPath, examinees, items.size(), [&ui] { ui.keepResponsive(); });
  if (const DataStatus status = countAnswers(responses, items, binExaminees(grid, normalScores), d, counts);
      status != DataStatus::ok) {
    return failWith(ui, dataProblemText(status, project.dataPath));
  }
  results.curves = buildOptionCurves(items, counts, kernel, options.monotoneRightAnswer);
  const CurveTable<int>& smoothed = results.curves.smoothed;

  ui.setProgress(50);
  results.itemScoreErrors = computeItemScoreErrors(items, kernel, smoothed);

  ui.setProgress(60);
  results.expectedTotal = computeExpectedTotal(items, smoothed, grid);
  if (!results.expectedTotal.monotone &&
      !ui.askYesNo(monotonicityQuestion(options.smoothing), "Monotonicity Check")) {
    return Step::cancelled;
  }
  results.moments = computeExpectedScoreMoments(results.expectedTotal.total, results.expectedTotal.density);
  results.arcLength = computeArcLength(items, smoothed, grid);

  ui.setProgress(70);
  const FitScale standardNormal{grid, 0.0f, 1.0f};
  const FitScale expectedScore{results.moments.scoreValues, results.moments.mean,
                               results.moments.standardDeviation};
  results.fits = fitItems(items, smoothed, standardNormal, expectedScore);
  switch (results.fits.failure) {
    case ItemFits::Failure::none:
      break;
    case ItemFits::Failure::standardNormal:
      return failWith(ui, "Unable to compute logistic-quadratic pars. in std. norm. case");
    case ItemFits::Failure::expectedScore:
      return failWith(ui, "Unable to compute logistic-quadratic pars. in exp. score case");
  }
  ui.keepResponsive();
  results.normalInformation = computeTestInformation(items, results.fits.standardNormal, grid);
  results.expectedScoreInformation =
      computeTestInformation(items, results.fits.expectedScore, results.moments.scoreValues);
  storeResults(settings, results, project.records);

  ui.setProgress(80);
  if (Step step = writeResultFiles(ui, grid, results.expectedTotal, project); step != Step::goOn) {
    return step;
  }

  ui.setProgress(90);
  project.records.header.resultsPresent = true;
  if (!writeProjectBack(project.projectPath, project.records)) {
    return failWith(ui, "Unable to write project file " + messageExcerpt(project.projectPath, listLineQuoteLimit));
  }
  if (kept != nullptr) {
    *kept = {std::move(scoreOrder), std::move(normalScores), std::move(results.curves.smoothed)};
  }
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
