/*
 * Lays out a finished smoothing search as key lines and one table row per candidate, working out
 * only the two derived columns itself.
 */
#include "result_files/smoothing_table.h"

#include "number_text/number_writing.h"

namespace marlowen {

std::string smoothingTableText(const std::string& projectPath, std::uint64_t examinees,
                               int displayCount, double ruleOfThumb, const SmoothingChoice& choice) {
  // A negative best index means that no candidate won, so it has to be tested before it is used as
  // an index.
  const bool anyBest = choice.best >= 0;
  const double best = anyBest ? choice.candidates[choice.best].criterion : 0.0;
  std::string text = "project: " + projectPath + "\n";
  text += "examinees: " + std::to_string(examinees) + "\n";
  text += "display values: " + std::to_string(displayCount) + "\n";
  text += "answers scored: " + std::to_string(choice.answerCount) + "\n";
  text += "rule of thumb: " + fixedText(ruleOfThumb, 3) + "\n";
  text += "best smoothing: " + (anyBest ? fixedText(choice.candidates[choice.best].smoothing, 2) : "none") + "\n";
  text += "smoothing\tcriterion\tper-answer\tbelow-best\n";
  for (const SmoothingScore& score : choice.candidates) {
    text += fixedText(score.smoothing, 2);
    // The answer count is a divisor below, so with zero answers even a usable candidate reads
    // none.
    if (score.usable && choice.answerCount > 0) {
      text += "\t" + fixedText(score.criterion, 3);
      text += "\t" + fixedText(score.criterion / static_cast<double>(choice.answerCount), 6);
      // The distance is best minus criterion: with a best of -1200.25, a criterion of -1250.5
      // gives 50.250 and the best row itself gives 0.000.
      text += "\t" + fixedText(best - score.criterion, 3) + "\n";
    } else {
      text += "\tnone\tnone\tnone\n";
    }
  }
  return text + "\n";
}

}  // namespace marlowen
