#include "app/extra_result_files.h"

#include <vector>

#include "app/analyze_project.h"
#include "app/examinee_file_run.h"
#include "app/item_statistics_files.h"

namespace marlowen {

Step analyzeWithExtraResultFiles(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project,
                                 ExtraResultFiles files) {
  // The analysis only reads the scores: the files start from them as given.
  const std::vector<float>& testScores = project.scores;
  ExamineeIds ids;
  if (files.examineeScores) {
    if (const Step step = readProjectExamineeIds(ui, project, ids); step != Step::goOn) return step;
  }
  // The extra files are put in place with the result files and the project:
  // a run that fails anywhere leaves the earlier set whole.
  const auto writeExtraFiles = [&](const AnalysedProject& analysed, FileSet& set) {
    if (files.examineeScores) {
      if (const Step step =
              writeExamineeScores(ui, settings, project, testScores, analysed, ids, files.traitMethod, set);
          step != Step::goOn) {
        return step;
      }
    }
    return writeItemStatisticsFiles(ui, project, *analysed.itemAnalysis, set);
  };
  // The item analysis comes from the analysis's own pass over the answers.
  return analyzeProject(ui, settings, project, writeExtraFiles,
                        ItemAnalysisRequest{settings.options.inputScores, files.flagThresholds});
}

}  // namespace marlowen
