#pragma once

#include <ctime>
#include <string>

#include "project/file_set.h"
#include "project/project_file.h"

namespace marlowen {

// The text of the main result file of a project analysed on the header's
// `displayCount` display points (1..101), stamped with `localTime`: the
// display scales and their densities, the test information, the reference
// values, every item's and option's fitted parameters and curves, and the
// standard errors.
std::string resultFileText(const ProjectRecords& project, const std::tm& localTime);

// Writes resultFileText(...) with the current local time as the new file for
// `path` in `set`, which puts it in place with the rest of the run's files.
// False, with set.failure(), when the file cannot be created or written in
// full.
bool writeResultFile(const ProjectRecords& project, const std::string& path, FileSet& set);

}  // namespace marlowen
