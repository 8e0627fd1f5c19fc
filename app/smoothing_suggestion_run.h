#pragma once

#include <ostream>

#include "analysis/analysis_options.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"

namespace marlowen {

// Suggests a smoothing parameter for a set-up project and analyses nothing:
// ranks and bins its examinees on the run's display grid exactly as the
// analysis would, counts their answers in one pass over the response data,
// scores every candidate of candidateSmoothings() by its leave-one-out
// criterion and writes smoothingTableText to `out`. Writes no file. The
// progress runs from 30 on entry through 40 and 70 to 100. Data that cannot
// be read in full get an error notice, which ends the run.
Step suggestSmoothing(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project, std::ostream& out);

}  // namespace marlowen
