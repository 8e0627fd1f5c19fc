#pragma once

#include <string>

#include "analysis/analysis_options.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "project/response_data.h"

namespace marlowen {

// Sets up the project the list names as `projectPath`, up to the point where
// every examinee has a score: reads and checks the project file, finds the
// response data (asking again while either cannot be opened), and scores the
// data or reads the score file, as `settings` say. A header whose examinees
// need more memory than the run can have is refused before the data are read,
// with the count in the notice. On any failure the user has been told and the
// project file is untouched. A project file that cannot be opened is asked
// about with `project.listOrigin` in the detail. `access` says whether the
// project file must also open for writing (it will be written back); such a
// project, and one that gets files beside it (`writesBeside`), is locked in
// `project` first (see ProjectLock), and one whose lock another run holds or
// that cannot be locked is refused with an error notice before anything is
// written; under the lock, a set of its files that a killed run left half in
// place is put back whole first (see mendInterruptedFileSet). A project file
// that does not open as `access` needs is named, with the system's cause, on
// the line below the notice.
Step setUpProject(RunInterface& ui, const AnalysisSettings& settings, const std::string& projectPath,
                  ProjectSet& project, ProjectAccess access = ProjectAccess::readWrite, bool writesBeside = false);

// The response data of a project that is set up as far as its data path: one
// record per examinee and one answer per item as the header counts them,
// read from the data path with `ui` kept responsive after every block. `ui`
// must outlive the returned source.
ResponseFile projectResponses(RunInterface& ui, const ProjectSet& project);

}  // namespace marlowen
