#pragma once

#include "analysis/analysis_results.h"
#include "project/project_file.h"

namespace marlowen {

// What the file of an analysed project does not store, worked out from
// `records` alone exactly as the analysis had it (StoredResults). Requires
// `records` as reading a project file accepts them, with results; with fewer
// than 3 display values the expected total's slope and moments stay empty.
StoredResults storedResultsOf(const ProjectRecords& records);

}  // namespace marlowen
