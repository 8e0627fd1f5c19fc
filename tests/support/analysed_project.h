#pragma once

#include <filesystem>
#include <string>

#include "tests/support/project_builder.h"

namespace marlowen::testing {

// Writes project `name` into `dir` (its ".qv", and its ".exo" with the
// answers of `examinees` simulated examinees, both named from the absolute
// base dir/name), analyses it with a batch run of the default options that
// answers every question Yes, and returns the project file's path, which
// then holds the results. Throws std::runtime_error when the run does not
// finish.
std::string writeAnalysedProject(const std::filesystem::path& dir, const std::string& name, ProjectPlan plan,
                                 int examinees);

}  // namespace marlowen::testing
