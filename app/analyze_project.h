#pragma once

#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_settings.h"
#include "app/run_step.h"

namespace marlowen {

// Carries a set-up project through the analysis: ranking, kernel weights,
// option curves, standard errors and the expected total score (asking the
// "Monotonicity Check" question when it does not rise), the arc length, the
// fits and the test information; then stores the results in the records,
// writes the result files and writes every record back into the project
// file. The progress runs from 30 on entry to 100. Until the write-back the
// project file is untouched.
Step analyzeProject(RunInterface& ui, const RunSettings& settings, ProjectSet& project);

}  // namespace marlowen
