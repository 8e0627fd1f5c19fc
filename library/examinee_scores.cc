/*
 * Gives the examinees of an analysis a trait, a standard error and an expected score, using the
 * analysis's option curves as the measurement model. The answers must first prove to be those the
 * analysis was made from, by their shape and then by their fingerprint. The curves and display
 * values then go to the estimator, which reports one examinee at a time to a callback. The
 * callback gathers the values in a local result that reaches the caller only when the whole run
 * succeeds.
 */
#include <limits>

#include "library/item_records.h"
#include "library/prepared_answers.h"
#include "marlowen/analysis.h"
#include "project/project_items.h"
#include "stats/trait_estimate.h"

namespace marlowen::library {
namespace {

// The engine's `none` leaves the switch and shares the final return, so a value outside the four
// enumerators also comes out as `none`.
TraitMaximum publicMaximum(marlowen::TraitMaximum maximum) {
  switch (maximum) {
    case marlowen::TraitMaximum::inside:
      return TraitMaximum::inside;
    case marlowen::TraitMaximum::lower:
      return TraitMaximum::lower;
    case marlowen::TraitMaximum::upper:
      return TraitMaximum::upper;
    case marlowen::TraitMaximum::none:
      break;
  }
  return TraitMaximum::none;
}

}  // namespace

Status examineeScores(const Answers& answers, const Analysis& analysis, TraitMethod method, ExamineeScores& scores) {
  // Both counts must agree: an analysis without a ranking has no normal scores and stops here.
  if (analysis.ranking.normalScores.size() != answers.examinees || analysis.examinees != answers.examinees) {
    return {false, "The analysis holds no ranking of these " + std::to_string(answers.examinees) +
                       " examinees; analyse their answers first"};
  }
  ProjectRecords records;
  if (std::string problem = itemRecords(analysis.items, answers.examinees,
                                        static_cast<int>(analysis.results.normalValues.size()), records);
      !problem.empty()) {
    return {false, std::move(problem)};
  }
  if (answers.items != analysis.items.size() || answers.bytes.size() != answers.examinees * answers.items) {
    return {false, "The answers are not those of the analysis: " + std::to_string(answers.examinees) +
                       " examinees by " + std::to_string(analysis.items.size()) + " items"};
  }
  // Answers of the right shape can still be others, or the same rows in another order; the
  // fingerprint depends on place as well as content.
  if (answersFingerprint(answers) != analysis.ranking.answersFingerprint) {
    return {false, "The answers are not those the analysis was made from, the same rows in the same order"};
  }
  const ProjectItems items(records.items, records.options);
  const std::vector<float>& theta = analysis.results.normalValues;
  const int d = static_cast<int>(theta.size());
  // The curves lie in one flat vector, an option after the other: 120 options over 51 display
  // values make 6120 numbers. The copy below relies on this exact size.
  if (d < 3 || analysis.results.curves.size() != records.options.size() * theta.size()) {
    return {false, "The analysis does not hold a curve of every option over at least 3 display values"};
  }
  CurveTable<int> smoothed(records.options.size(), d);
  std::copy(analysis.results.curves.begin(), analysis.results.curves.end(), smoothed.block(0, records.options.size()).begin());

  const marlowen::TraitMethod engineMethod = method == TraitMethod::expectedPosterior
                                                 ? marlowen::TraitMethod::expectedPosterior
                                                 : marlowen::TraitMethod::maximumLikelihood;
  // An examinee without an estimate gets NaN in all three vectors rather than being left out, so
  // the vectors stay of equal length.
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  ExamineeScores done;
  done.trait.reserve(answers.examinees);
  done.standardError.reserve(answers.examinees);
  done.expectedScore.reserve(answers.examinees);
  done.maximum.reserve(answers.examinees);
  const DataStatus status = estimateExamineeTraits(
      responsesOf(answers), items, smoothed, theta,
      [&](std::uint64_t, const ExamineeTrait& examinee) {
        // The index passed to the callback is unused: values are appended as they come, so their
        // order is the order in which the estimator reports the examinees.
        const TraitEstimate& estimate = examinee.estimate;
        const bool found = estimate.maximum != marlowen::TraitMaximum::none;
        done.trait.push_back(found ? estimate.trait : none);
        done.standardError.push_back(found ? estimate.standardError : none);
        done.expectedScore.push_back(found ? examinee.expectedScore : none);
        done.maximum.push_back(publicMaximum(estimate.maximum));
      },
      engineMethod);
  if (status != DataStatus::ok) return {false, "The answers could not be read in full"};
  // A refusal above leaves the caller's `scores` as they were.
  scores = std::move(done);
  return {};
}

}  // namespace marlowen::library
