#pragma once

#include <string>

#include "analysis/analysis_results.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "project/file_set.h"

namespace marlowen {

// The item analysis files of a project: base name + "-items.csv",
// "-options.csv" and "-test.csv".
std::string itemStatisticsFilePath(const ProjectSet& project);
std::string optionStatisticsFilePath(const ProjectSet& project);
std::string testStatisticsFilePath(const ProjectSet& project);

// Writes the item analysis files of a project (itemStatisticsCsv,
// optionStatisticsCsv, testStatisticsCsv) from `analysis`, its item analysis as the analysis
// step computed it. The files join `set`, to be put in place with the others
// of the run. When a file cannot be written, an error notice ends the run.
Step writeItemStatisticsFiles(RunInterface& ui, const ProjectSet& project, const ItemAnalysisResults& analysis,
                              FileSet& set);

}  // namespace marlowen
