#pragma once

#include "analysis/analysis_options.h"
#include "analysis/analysis_results.h"
#include "project/project_file.h"

namespace marlowen {

// Puts the run's display count, smoothing parameter and grid and every result
// into the project's records, where the result file and the write-back read
// them. Only the first displayCount values of each array change (2 x
// displayCount of the test information); everything else keeps what was read.
void storeResults(const AnalysisSettings& settings, const ProjectResults& results,
                  ProjectRecords& records);

}  // namespace marlowen
