/*
 * Builds the item, option and test tables of a finished item analysis and adds them to the
 * caller's file set. Nothing is committed here, so the caller decides when they take effect. The
 * path functions also supply the names the batch run reports, which keeps the written and the
 * reported names the same.
 */
#include "app/item_statistics_files.h"

#include "app/project_labels.h"
#include "project/file_set.h"
#include "project/project_items.h"
#include "result_files/item_statistics_tables.h"

namespace marlowen {

std::string itemStatisticsFilePath(const ProjectSet& project) { return project.companionPath("-items.csv"); }
std::string optionStatisticsFilePath(const ProjectSet& project) { return project.companionPath("-options.csv"); }
std::string testStatisticsFilePath(const ProjectSet& project) { return project.companionPath("-test.csv"); }

Step writeItemStatisticsFiles(RunInterface& ui, const ProjectSet& project, const ItemAnalysisResults& analysis,
                              FileSet& set) {
  const ProjectItems items(project.records.items, project.records.options);
  const ShownLabels labels = projectLabels(project);
  // Every text is built before the first write; the test table takes no labels. A failure stops
  // the loop, with earlier tables still in the uncommitted set.
  for (const auto& [path, text] :
       {std::pair{itemStatisticsFilePath(project), itemStatisticsCsv(items, analysis, &labels)},
        std::pair{optionStatisticsFilePath(project), optionStatisticsCsv(items, analysis, &labels)},
        std::pair{testStatisticsFilePath(project), testStatisticsCsv(analysis)}}) {
    if (!set.write(path, text)) return failWith(ui, "Unable to write file " + path + "\n" + set.failure());
  }
  return Step::goOn;
}

}  // namespace marlowen
