#include "app/smoothing_suggestion.h"

#include <array>
#include <vector>

#include "project/problem_texts.h"
#include "project/project_items.h"
#include "reports/smoothing_table.h"
#include "stats/answer_counts.h"
#include "stats/rank_scores.h"
#include "stats/smoothing_choice.h"

namespace marlowen {

Step suggestSmoothing(RunInterface& ui, const RunSettings& settings, ProjectSet& project, std::ostream& out) {
  const std::vector<float>& grid = settings.normalDisplayValues;
  const std::size_t examinees = project.scores.size();
  const ProjectItems items(project.records.items, project.records.options);

  std::vector<int> scoreOrder(examinees);
  std::vector<float> normalScores(examinees);
  std::array<float, 5> scoreQuantiles{};
  rankScores(project.scores, scoreOrder, normalScores, scoreQuantiles);
  ui.setProgress(40);

  AnswerCounts counts;
  const ResponseFile responses(project.dataPath, examinees, items.size(), [&ui] { ui.keepResponsive(); });
  if (const DataStatus status =
          countAnswers(responses, items, binExaminees(grid, normalScores), settings.displayCount(), counts);
      status != DataStatus::ok) {
    return failWith(ui, dataProblemText(status, project.dataPath));
  }
  ui.setProgress(70);

  const SmoothingChoice choice = chooseSmoothing(items, counts, grid, candidateSmoothings());
  out << smoothingTableText(project.projectPath, examinees, settings.displayCount(),
                            ruleOfThumbSmoothing(examinees), choice)
      << std::flush;
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
