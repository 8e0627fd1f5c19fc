#include "app/item_statistics_files.h"

#include "app/project_labels.h"
#include "app/project_setup.h"
#include "project/file_set.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "result_files/item_statistics_tables.h"
#include "stats/item_flags.h"
#include "stats/item_statistics.h"

namespace marlowen {

std::string itemStatisticsFilePath(const ProjectSet& project) { return project.companionPath("-items.csv"); }
std::string optionStatisticsFilePath(const ProjectSet& project) { return project.companionPath("-options.csv"); }

Step writeItemStatisticsFiles(RunInterface& ui, const RunSettings& settings, const ProjectSet& project,
                              std::span<const float> testScores, const FlagThresholds& thresholds, FileSet& set) {
  const ProjectItems items(project.records.items, project.records.options);
  const ResponseFile responses = projectResponses(ui, project);
  const RestScore rest = settings.options.inputScores ? RestScore::criterion : RestScore::criterionMinusItem;
  ItemAnalysis analysis;
  if (const DataStatus status = analyseItems(responses, items, testScores, rest, analysis); status != DataStatus::ok) {
    return failWith(ui, dataProblemText(status, project.dataPath));
  }
  const auto flags = flagItems(analysis, items, project.records.header.displayCount, thresholds);
  const ShownLabels labels = projectLabels(project);
  for (const auto& [path, text] :
       {std::pair{itemStatisticsFilePath(project), itemStatisticsCsv(items, analysis, flags, &labels, thresholds)},
        std::pair{optionStatisticsFilePath(project), optionStatisticsCsv(items, analysis, flags, &labels, thresholds)}}) {
    if (!set.write(path, text)) return failWith(ui, "Unable to write file " + path + "\n" + set.failure());
  }
  return Step::goOn;
}

}  // namespace marlowen
