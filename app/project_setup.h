#pragma once

#include <string>
#include <vector>

#include "app/analysis_options.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_settings.h"
#include "app/run_step.h"

namespace marlowen {

// Sets up the project the list names as `projectPath`, up to the point where
// every examinee has a score: checks the identification text, reads and
// checks the header, items and options, finds the response data (asking again
// while it cannot be opened), stores the run's display count, smoothing
// parameter and `grid` in the header, and scores the data or reads the score
// file. Sets the project counts of `settings`. On any failure the user has
// been told and the project file is untouched.
Step setUpProject(RunInterface& ui, RunSettings& settings, const AnalysisOptions& options,
                  const std::vector<float>& grid, const std::string& projectPath,
                  ProjectSet& project);

}  // namespace marlowen
