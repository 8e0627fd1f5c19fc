/*
 * Checks answers, items and options, then fills a PreparedAnswers with item records, run options,
 * display grid and one score per examinee. The options come first because the grid and the records
 * depend on them; the shape of the answers is checked before anything reads their bytes. Scores
 * are either copied from the options or computed from the answers. The first problem found ends
 * the work with its message, leaving the output partly filled.
 */
#include "library/prepared_answers.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "analysis/analysis_options.h"
#include "analysis/scoring_problem.h"
#include "library/item_records.h"
#include "project/project_items.h"
#include "project/score_limits.h"
#include "stats/display_grid.h"
#include "stats/scoring.h"

namespace marlowen::library {
namespace {

std::string answersProblem(const Answers& answers, std::size_t itemCount) {
  constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  if (answers.examinees > largest) return "More examinees than a project can hold";
  if (answers.items != itemCount) {
    return "The answers hold " + std::to_string(answers.items) + " items, the item description " +
           std::to_string(itemCount);
  }
  // Dividing avoids the product examinees * items, which could overflow for huge counts. With 7
  // bytes and 2 items, 7 / 2 is 3, so 4 examinees are too many. Once this test passes, the product
  // below is at most the number of bytes.
  if (answers.items != 0 && answers.examinees > answers.bytes.size() / answers.items) {
    return "The answers hold fewer bytes than " + std::to_string(answers.examinees) + " examinees by " +
           std::to_string(answers.items) + " items";
  }
  // Without items the product is 0, so even a single byte is too many.
  if (answers.bytes.size() != answers.examinees * answers.items) {
    return "The answers hold more bytes than " + std::to_string(answers.examinees) + " examinees by " +
           std::to_string(answers.items) + " items";
  }
  return {};
}

std::string givenScoresProblem(const std::vector<float>& scores, std::size_t examinees) {
  if (scores.size() != examinees) {
    return "There are " + std::to_string(scores.size()) + " given scores for " + std::to_string(examinees) +
           " examinees";
  }
  for (const float score : scores) {
    if (!scoreWithinLimits(score)) {
      return "The given scores hold a score further from 0 than " +
             std::to_string(static_cast<long>(largestScoreValue)) + ", more than the analysis can hold";
    }
  }
  return {};
}

}  // namespace

ResponseBytes responsesOf(const Answers& answers) {
  // The string_view borrows the bytes, so `answers` must outlive what reads through it.
  const std::string_view bytes(reinterpret_cast<const char*>(answers.bytes.data()), answers.bytes.size());
  return ResponseBytes(bytes, answers.examinees, answers.items);
}

std::string prepareAnswers(const Answers& answers, const std::vector<Item>& items, const Options& options,
                           PreparedAnswers& prepared) {
  AnalysisOptions& run = prepared.options;
  run.requestedDisplayCount = options.displayValues;
  run.smoothing = options.smoothing;
  run.lowerLimit = options.lower;
  run.upperLimit = options.upper;
  // An empty list of given scores means that the answers are to be scored.
  run.inputScores = !options.givenScores.empty();
  run.monotoneRightAnswer = options.monotone;
  if (std::string problem = checkOptions(run); !problem.empty()) return problem;
  // Built only after checkOptions has accepted the limits and the display count it is made from.
  prepared.grid = buildDisplayGrid(run.lowerLimit, run.upperLimit, run.requestedDisplayCount);

  if (std::string problem = answersProblem(answers, items.size()); !problem.empty()) return problem;
  if (std::string problem = itemRecords(items, answers.examinees, run.requestedDisplayCount, prepared.records);
      !problem.empty()) {
    return problem;
  }
  if (run.inputScores) {
    if (std::string problem = givenScoresProblem(options.givenScores, answers.examinees); !problem.empty()) {
      return problem;
    }
    prepared.scores = options.givenScores;
  } else {
    // One slot per examinee must exist before scoring, which receives the vector to fill.
    prepared.scores.assign(answers.examinees, 0.0f);
    const ScoringResult result = scoreDataFile(
        responsesOf(answers), ProjectItems(prepared.records.items, prepared.records.options), prepared.scores);
    // Any result but `varied` is a refusal, worded for the answers.
    if (result != ScoringResult::varied) return scoringProblemText(result, answersName);
  }
  // Tested for both sources of scores, so a single given score that passed its own checks is still
  // refused here.
  if (prepared.scores.size() < 2) return "Number of examinees is less than 2.";
  return {};
}

}  // namespace marlowen::library
