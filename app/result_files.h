#pragma once

#include <span>

#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "stats/expected_total.h"

namespace marlowen {

// Writes the project's two result files from `project`'s records, which hold
// every result, and from the expected total score `total` over `grid`: the
// quantile file (base name + ".out"), then the main result file (".prb").
// Asks whether to go on when a variance is negative or a result file cannot
// be written; No ends the run, Yes adds the file to `project.unwrittenFiles`.
Step writeResultFiles(RunInterface& ui, std::span<const float> grid, const ExpectedTotal& total,
                      ProjectSet& project);

}  // namespace marlowen
