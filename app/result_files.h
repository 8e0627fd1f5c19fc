#pragma once

#include <span>

#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "project/file_set.h"
#include "stats/expected_total.h"

namespace marlowen {

// Writes the project's two result files into `set` from `project`'s records,
// which hold every result, and from the expected total score `total` over
// `grid`: the quantile file (base name + ".out"), then the main result file
// (".prb"). Asks whether to go on when a variance is negative or a result
// file cannot be written (the file and the cause below the question); No
// ends the run, Yes adds the file to `project.unwrittenFiles` and leaves it
// out of the set.
Step writeResultFiles(RunInterface& ui, std::span<const float> grid, const ExpectedTotal& total,
                      ProjectSet& project, FileSet& set);

}  // namespace marlowen
