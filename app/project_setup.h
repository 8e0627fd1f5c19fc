#pragma once

#include <string>

#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_settings.h"
#include "app/run_step.h"

namespace marlowen {

// Sets up the project the list names as `projectPath`, up to the point where
// every examinee has a score: reads and checks the project file, finds the
// response data (asking again while either cannot be opened), and scores the
// data or reads the score file, as `settings` say. A header whose examinees
// need more memory than the run can have is refused before the data are read,
// with the count in the notice. On any failure the user has
// been told and the project file is untouched. `access` says whether the
// project file must also open for writing (it will be written back).
Step setUpProject(RunInterface& ui, const RunSettings& settings, const std::string& projectPath,
                  ProjectSet& project, ProjectAccess access = ProjectAccess::readWrite);

}  // namespace marlowen
