/*
 * Suggests a smoothing for a set of answers. The answers are prepared and scored, ranked and
 * binned on the display grid, and the candidate smoothings are then compared on the resulting
 * counts. The outcome is copied into the public suggestion, next to a rule of thumb that takes
 * only the number of examinees.
 */
#include "library/prepared_answers.h"
#include "marlowen/analysis.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "stats/ranked_answers.h"
#include "stats/smoothing_choice.h"

namespace marlowen::library {

Status suggestSmoothing(const Answers& answers, const std::vector<Item>& items, const Options& options,
                        SmoothingSuggestion& suggestion) {
  PreparedAnswers prepared;
  if (std::string problem = prepareAnswers(answers, items, options, prepared); !problem.empty()) {
    return {false, std::move(problem)};
  }
  // Ranked and binned as the batch run's suggestion does it.
  const ProjectItems view(prepared.records.items, prepared.records.options);
  const std::size_t examinees = prepared.scores.size();
  RankedAnswers ranked;
  // Needs the scores and the grid that prepareAnswers filled; its counts feed the choice below.
  if (const DataStatus status = countRankedAnswers(prepared.scores, prepared.grid, responsesOf(answers), view, ranked);
      status != DataStatus::ok) {
    return {false, dataProblemText(status, answersName)};
  }
  const SmoothingChoice choice = chooseSmoothing(view, ranked.counts, prepared.grid, candidateSmoothings());

  // Filled apart and moved over at the end, so a refusal leaves the caller's suggestion untouched.
  SmoothingSuggestion done;
  for (const SmoothingScore& score : choice.candidates) {
    done.candidates.push_back({score.smoothing, score.usable, score.criterion});
  }
  done.answersScored = choice.answerCount;
  done.ruleOfThumb = ruleOfThumbSmoothing(examinees);
  done.best = choice.best;
  suggestion = std::move(done);
  return {};
}

}  // namespace marlowen::library
