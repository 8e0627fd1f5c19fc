/*
 * Hands the project's scores, responses and grid to suggestProjectSmoothing and prints the
 * resulting choice as a table, turning a data problem into an error notice and a failed step.
 */
#include "app/smoothing_suggestion_run.h"

#include "analysis/smoothing_suggestion.h"
#include "app/project_setup.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "result_files/smoothing_table.h"

namespace marlowen {

Step suggestSmoothing(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project, std::ostream& out) {
  const std::vector<float>& grid = settings.normalDisplayValues;
  const std::size_t examinees = project.scores.size();
  const ProjectItems items(project.records.items, project.records.options);

  ui.setProgress(40);
  SmoothingChoice choice;
  // The choice is used only once the status is ok; otherwise the step returns with no table
  // written.
  if (const DataStatus status =
          suggestProjectSmoothing(items, project.scores, grid, projectResponses(ui, project), choice);
      status != DataStatus::ok) {
    return failWith(ui, dataProblemText(status, project.dataPath));
  }
  ui.setProgress(70);

  // Flushed at once, so this table is out before the run goes on.
  out << smoothingTableText(project.projectPath, examinees, settings.displayCount(),
                            ruleOfThumbSmoothing(examinees), choice)
      << std::flush;
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
