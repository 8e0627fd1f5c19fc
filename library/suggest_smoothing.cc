/*
 * Suggests a smoothing for a set of answers in two stages: prepareAnswers checks and scores them,
 * then suggestProjectSmoothing compares the candidates on those scores and the display grid. A
 * problem in either stage becomes a refusal with its message. On success the choice is translated
 * into the public suggestion.
 */
#include "analysis/smoothing_suggestion.h"
#include "library/prepared_answers.h"
#include "marlowen/analysis.h"
#include "project/problem_texts.h"
#include "project/project_items.h"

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
  SmoothingChoice choice;
  // Must follow prepareAnswers, which supplies the records, scores and grid passed here.
  if (const DataStatus status =
          suggestProjectSmoothing(view, prepared.scores, prepared.grid, responsesOf(answers), choice);
      status != DataStatus::ok) {
    return {false, dataProblemText(status, answersName)};
  }

  SmoothingSuggestion done;
  for (const SmoothingScore& score : choice.candidates) {
    done.candidates.push_back({score.smoothing, score.usable, score.criterion});
  }
  done.answersScored = choice.answerCount;
  // Depends on the number of examinees alone, so it can differ from `best`.
  done.ruleOfThumb = ruleOfThumbSmoothing(examinees);
  done.best = choice.best;
  // The last step, so the caller's suggestion changes only when everything has succeeded.
  suggestion = std::move(done);
  return {};
}

}  // namespace marlowen::library
