#pragma once

#include "analysis/analysis_results.h"
#include "project/project_file.h"

namespace marlowen {

// What the file of an analysed project keeps beyond its records: the
// examinees in each of its display bins and each item's three-parameter
// logistic, worked out from `records` alone exactly as the analysis had
// them. Requires `records` as reading a project file accepts them.
StoredResults storedResultsOf(const ProjectRecords& records);

}  // namespace marlowen
