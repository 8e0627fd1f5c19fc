/*
 * Runs the analysis, then goes back to the response data to write one file of examinee results.
 * The analysis fills a local object with the ranking, normal scores and smoothed curves, and the
 * file is written from these and a copy of the scores made beforehand. An analysis that stops
 * early returns its own step, and no examinee file is begun.
 */
#include "app/examinee_scores.h"

#include <vector>

#include "app/analyze_project.h"
#include "app/problem_texts.h"
#include "project/project_items.h"
#include "reports/examinee_file.h"

namespace marlowen {

std::string examineeFilePath(const ProjectSet& project) { return project.companionPath("-examinees.csv"); }

Step analyzeAndScoreExaminees(RunInterface& ui, const RunSettings& settings, ProjectSet& project) {
  // The ranking breaks ties in the scores in place; the file shows them as given.
  const std::vector<float> testScores = project.scores;
  AnalysedProject analysed;
  if (const Step step = analyzeProject(ui, settings, project, &analysed); step != Step::goOn) return step;

  const ProjectItems items(project.records.items, project.records.options);
  const ResponseFile responses(project.dataPath, testScores.size(), items.size(), [&ui] { ui.keepResponsive(); });
  const std::string path = examineeFilePath(project);
  const ExamineeFileResult result =
      writeExamineeFile(path, responses, items, analysed.smoothed, settings.normalDisplayValues,
                        {testScores, analysed.scoreOrder, analysed.normalScores});
  // The data status is tested first, so if both checks would fail the notice is about the data.
  if (result.data != DataStatus::ok) return failWith(ui, dataProblemText(result.data, project.dataPath));
  if (!result.written) return failWith(ui, "Unable to write file " + path);
  return Step::goOn;
}

}  // namespace marlowen
