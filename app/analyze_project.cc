/*
 * Takes a project that is set up through analysis, storing and writing. The analysis reports back
 * through hooks tied to the user interface, and its results go into the records before any file is
 * written from them. Result files, the caller's extra files and the project itself are gathered in
 * one file set, which is committed last, so an earlier return leaves the targets as they were.
 */
#include "app/analyze_project.h"

#include "analysis/kernel_analysis.h"
#include "analysis/results_records.h"
#include "app/format_number.h"
#include "app/project_setup.h"
#include "app/result_files.h"
#include "project/project_items.h"
#include "project/project_write.h"
#include "project/text_cut.h"

namespace marlowen {

std::string monotonicityQuestion(float smoothing) {
  return std::string("Expected score function not monotone.  ") +
         "It is strongly recommended to stop now, " +
         "and redo the analyses with a larger smoothing parameter.  " + "The current value is " +
         formatNumber(smoothing, 2) + ".  Do you want to continue?";
}

Step analyzeProject(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project,
                    const AnalysedFilesWriter& alsoWrite, const std::optional<ItemAnalysisRequest>& itemAnalysis) {
  const ProjectItems items(project.records.items, project.records.options);
  const ResponseFile responses = projectResponses(ui, project);
  AnalysisHooks hooks;
  hooks.progress = [&ui](int position) { ui.setProgress(position); };
  hooks.keepResponsive = [&ui] { ui.keepResponsive(); };
  // Answering no returns false, which stops the analysis and makes this function return
  // `cancelled`.
  hooks.goOnWhenNotMonotone = [&ui, &settings] {
    return ui.askYesNo(monotonicityQuestion(settings.options.smoothing), "Monotonicity Check");
  };
  ProjectAnalysis analysis;
  const AnalysisOutcome outcome = analyseProjectAnswers(items, project.scores, settings.options,
                                                        settings.normalDisplayValues, responses,
                                                        project.dataPath, hooks, analysis, itemAnalysis);
  switch (outcome.end) {
    case AnalysisOutcome::End::complete:
      break;
    case AnalysisOutcome::End::failed:
      return failWith(ui, outcome.message);
    case AnalysisOutcome::End::stopped:
      return Step::cancelled;
  }
  const ProjectResults& results = analysis.results;
  // The first change to the records: a run that failed or was stopped above leaves them as they
  // were read.
  storeResults(settings, results, project.records);

  // The result files and the project are written beside their targets
  // and put in place together at the end, or not at all.
  ui.setProgress(80);
  FileSet set;
  // Has to come before the hand-over below, which moves the curves out of the results.
  if (Step step = writeResultFiles(ui, settings.normalDisplayValues, results.expectedTotal, project, set);
      step != Step::goOn) {
    return step;
  }

  ui.setProgress(90);
  // Set before the write-back so that the project file itself says it holds results.
  project.records.header.resultsPresent = true;
  if (alsoWrite) {
    // Moves the parts out of `analysis`, so from here on `results`, which refers into it, no
    // longer has its smoothed curves.
    const AnalysedProject analysed{std::move(analysis.scoreOrder), std::move(analysis.normalScores),
                                   std::move(analysis.results.curves.smoothed), std::move(analysis.itemAnalysis)};
    if (const Step step = alsoWrite(analysed, set); step != Step::goOn) return step;
  }
  // The commit is tried only when the project was written into the set. Either failure leads to
  // the same notice, with the set's own reason on its second line.
  if (!writeProjectBack(project.projectPath, project.records, set) ||
      !set.commit(fileSetJournalOf(project.projectPath))) {
    return failWith(ui, "Unable to write project file " + messageExcerpt(project.projectPath, listLineQuoteLimit) +
                            "\n" + set.failure());
  }
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
