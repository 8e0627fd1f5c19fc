#pragma once

#include <span>
#include <string>

#include "analysis/analysis_options.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "project/file_set.h"
#include "stats/item_flags.h"

namespace marlowen {

// The item analysis files of a project: base name + "-items.csv" and
// base name + "-options.csv".
std::string itemStatisticsFilePath(const ProjectSet& project);
std::string optionStatisticsFilePath(const ProjectSet& project);

// Reads the project's response data again and writes its item analysis
// files (itemStatisticsCsv, optionStatisticsCsv) with `testScores`, the
// scores the run started from, as the criterion: the rest score is the score
// without the item's own, or, with the run's input scores, the given score
// itself. The flags, by `thresholds`, read the curves of the analysis stored in
// `project.records`, which must hold one. The files join `set`, to be put
// in place with the others of the run. When the data cannot be read again
// or a file cannot be written, an error notice ends the run.
Step writeItemStatisticsFiles(RunInterface& ui, const AnalysisSettings& settings, const ProjectSet& project,
                              std::span<const float> testScores, const FlagThresholds& thresholds, FileSet& set);

}  // namespace marlowen
