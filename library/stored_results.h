#pragma once

#include "marlowen/analysis.h"
#include "project/project_file.h"

namespace marlowen::library {

// The results an analysed project's records hold, copied value for value:
// everything of Results but the slope, the moments, monotone and the
// three-parameter logistic parameters, which the records do not hold.
// Requires records as reading a project file accepts them.
Results storedResults(const ProjectRecords& records);

}  // namespace marlowen::library
