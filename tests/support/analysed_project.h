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

// Copies the shipped example project (examples/mathexam: its list file,
// project file and answers, which name each other relatively) into `dir`,
// analyses the copy with a batch run of the default options that takes the
// list's names from its folder, and returns the copy's project path, which
// then holds the results. Throws std::runtime_error when the run does not
// finish.
std::string analyseExampleCopy(const std::filesystem::path& dir);

}  // namespace marlowen::testing
