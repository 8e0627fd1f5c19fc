/*
 * Ranks the examinees and counts their answers on the display grid, then picks a smoothing value
 * from those counts and writes the table to the caller's stream. A data problem ends the step with
 * an error notice before anything is written.
 */
#include "app/smoothing_suggestion.h"

#include "app/project_setup.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "result_files/smoothing_table.h"
#include "stats/ranked_answers.h"
#include "stats/smoothing_choice.h"

namespace marlowen {

Step suggestSmoothing(RunInterface& ui, const RunSettings& settings, ProjectSet& project, std::ostream& out) {
  const std::vector<float>& grid = settings.normalDisplayValues;
  const std::size_t examinees = project.scores.size();
  const ProjectItems items(project.records.items, project.records.options);

  ui.setProgress(40);
  RankedAnswers ranked;
  if (const DataStatus status = countRankedAnswers(project.scores, grid, projectResponses(ui, project), items, ranked);
      status != DataStatus::ok) {
    return failWith(ui, dataProblemText(status, project.dataPath));
  }
  ui.setProgress(70);

  // Candidates are compared on the counts alone, so the responses are not passed again; the counts
  // are complete only after the status check above.
  const SmoothingChoice choice = chooseSmoothing(items, ranked.counts, grid, candidateSmoothings());
  out << smoothingTableText(project.projectPath, examinees, settings.displayCount(),
                            ruleOfThumbSmoothing(examinees), choice)
      << std::flush;
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
