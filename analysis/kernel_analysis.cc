/*
 * Runs a project's kernel analysis as one chain of steps, each fed by the ones before. Weights
 * come from the grid and the number of examinees, counts from one pass over the answers, and the
 * smoothed curves from both. Errors, expected total, arc length and fits are all computed from
 * those curves, and the test information from the fits. Results go straight into the caller's
 * object, and the first step that fails ends the chain with a message.
 */
#include "analysis/kernel_analysis.h"

#include "curves/test_information.h"
#include "project/problem_texts.h"
#include "stats/item_score_errors.h"
#include "stats/kernel_weights.h"
#include "stats/ranked_answers.h"

namespace marlowen {
namespace {

AnalysisOutcome failure(std::string message) { return {AnalysisOutcome::End::failed, std::move(message)}; }

// Calling an empty std::function throws, so a hook left unset is skipped here.
void call(const std::function<void(int)>& hook, int position) {
  if (hook) hook(position);
}

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

std::string outermostValuesProblem() {
  return "No examinees are expected near the outermost display values; "
         "narrow the limits or raise the smoothing parameter.";
}

AnalysisOutcome analyseProjectAnswers(const ProjectItems& items, std::span<const float> scores,
                                      const AnalysisOptions& options, std::span<const float> grid,
                                      const ResponseSource& responses, const std::string& dataName,
                                      const AnalysisHooks& hooks, ProjectAnalysis& analysis,
                                      const std::optional<ItemAnalysisRequest>& itemAnalysis) {
  const std::size_t examinees = scores.size();
  // A reference into the caller's object: whatever was computed before a failed or stopped end
  // stays in it.
  ProjectResults& results = analysis.results;

  // The kernel weights depend on the number of examinees only: a grid they
  // refuse is refused before the data are read.
  KernelWeights kernel;
  if (!buildKernelWeights(options.smoothing, grid, static_cast<std::uint32_t>(examinees), kernel)) {
    return failure(outermostValuesProblem());
  }
  // Needs the items and weights alone, so this refusal too comes before the data are read.
  if (!itemScoreErrorsFit(items, kernel)) {
    return failure("Standard errors of the expected item scores would be larger than the analysis "
                   "can hold; narrow the limits, raise the smoothing parameter or lower the option weights.");
  }
  // The item analysis's sums are gathered while the answers are counted:
  // the data are read once for both.
  std::optional<ItemAnalysisSums> itemSums;
  PartRecordConsumer alongside;
  if (itemAnalysis) {
    itemSums.emplace(items, scores, responses.partCount());
    // The consumer refers to the local sums, which outlive the counting call that uses it. It
    // passes on the part number, as the sums were told the number of parts when they were made.
    alongside = [&itemSums](int part, const unsigned char* records, std::size_t recordCount,
                            std::uint64_t firstRecord) { itemSums->add(part, records, recordCount, firstRecord); };
  }
  RankedAnswers ranked;
  if (const DataStatus status = countRankedAnswers(scores, grid, responses, items, ranked, alongside);
      status != DataStatus::ok) {
    return failure(dataProblemText(status, dataName));
  }
  // The order and the normal scores are moved out, but the counts must stay in `ranked`: the
  // curves are built from them below.
  analysis.scoreOrder = std::move(ranked.scoreOrder);
  analysis.normalScores = std::move(ranked.normalScores);
  results.scoreQuantiles = ranked.scoreQuantiles;
  call(hooks.progress, 40);

  results.curves = buildOptionCurves(items, ranked.counts, kernel, options.monotoneRightAnswer);
  const CurveTable<int>& smoothed = results.curves.smoothed;
  // Has to wait for the smoothed curves, although its sums were complete when the counting ended.
  if (itemSums) analysis.itemAnalysis = finishProjectItems(*itemSums, items, *itemAnalysis, smoothed);

  call(hooks.progress, 50);
  results.itemScoreErrors = computeItemScoreErrors(items, kernel, smoothed);

  call(hooks.progress, 60);
  results.expectedTotal = computeExpectedTotal(items, smoothed, grid);
  // The hook is tested before it is called, so an unset one lets the analysis go on.
  if (!results.expectedTotal.monotone && hooks.goOnWhenNotMonotone &&
      !hooks.goOnWhenNotMonotone()) {
    return {AnalysisOutcome::End::stopped, {}};
  }
  results.moments = computeExpectedScoreMoments(results.expectedTotal.total, results.expectedTotal.density);
  results.arcLength = computeArcLength(items, smoothed, grid);

  call(hooks.progress, 70);
  const FitScale standardNormal{grid, 0.0f, 1.0f};
  // The second scale takes its points, mean and deviation from the moments, so these must be
  // computed before the fits.
  const FitScale expectedScore{results.moments.scoreValues, results.moments.mean,
                               results.moments.standardDeviation};
  results.fits = fitItems(items, smoothed, standardNormal, expectedScore);
  switch (results.fits.failure) {
    case ItemFits::Failure::none:
      break;
    case ItemFits::Failure::standardNormal:
      return failure("Unable to compute logistic-quadratic pars. in std. norm. case");
    case ItemFits::Failure::expectedScore:
      return failure("Unable to compute logistic-quadratic pars. in exp. score case");
  }
  call(hooks.keepResponsive);
  results.normalInformation = computeTestInformation(items, results.fits.standardNormal, grid);
  // Evaluated at the same score values its fit was made on, as the line above uses the grid of its
  // own fit.
  results.expectedScoreInformation =
      computeTestInformation(items, results.fits.expectedScore, results.moments.scoreValues);
  return {};
}

}  // namespace marlowen
