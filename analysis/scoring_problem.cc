/*
 * Turns the outcome of scoring into an error notice, borrowing the wording for data files where
 * the data could not be read or were too short.
 */
#include "analysis/scoring_problem.h"

#include "project/problem_texts.h"

namespace marlowen {

std::string scoringProblemText(ScoringResult result, const std::string& dataPath) {
  switch (result) {
    case ScoringResult::varied:
      break;
    case ScoringResult::noVariation:
      return "There is no variation in test scores";
    case ScoringResult::tooShort:
      return dataProblemText(DataStatus::tooShort, dataPath);
    case ScoringResult::cannotRead:
      return dataProblemText(DataStatus::cannotOpen, dataPath);
  }
  // Reached for varied scores, which give an empty text.
  return {};
}

}  // namespace marlowen
