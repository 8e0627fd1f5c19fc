#include "app/item_statistics_files.h"

#include "analysis/item_analysis.h"
#include "app/project_labels.h"
#include "app/project_setup.h"
#include "project/file_set.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "result_files/item_statistics_tables.h"

namespace marlowen {

std::string itemStatisticsFilePath(const ProjectSet& project) { return project.companionPath("-items.csv"); }
std::string optionStatisticsFilePath(const ProjectSet& project) { return project.companionPath("-options.csv"); }

Step writeItemStatisticsFiles(RunInterface& ui, const AnalysisSettings& settings, const ProjectSet& project,
                              std::span<const float> testScores, const FlagThresholds& thresholds, FileSet& set) {
  const ProjectItems items(project.records.items, project.records.options);
  const ResponseFile responses = projectResponses(ui, project);
  ItemAnalysisResults analysis;
  if (const DataStatus status = analyseProjectItems(responses, items, testScores, settings.options.inputScores,
                                                    project.records.header.displayCount, thresholds, analysis);
      status != DataStatus::ok) {
    return failWith(ui, dataProblemText(status, project.dataPath));
  }
  const ShownLabels labels = projectLabels(project);
  for (const auto& [path, text] :
       {std::pair{itemStatisticsFilePath(project), itemStatisticsCsv(items, analysis, &labels)},
        std::pair{optionStatisticsFilePath(project), optionStatisticsCsv(items, analysis, &labels)}}) {
    if (!set.write(path, text)) return failWith(ui, "Unable to write file " + path + "\n" + set.failure());
  }
  return Step::goOn;
}

}  // namespace marlowen
