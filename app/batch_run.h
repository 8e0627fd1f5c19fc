#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "project/project_file.h"

namespace marlowen {

// How a batch run ended.
enum class RunOutcome {
  finished,
  finishedWithMissingFiles,  // the user went on without result files that could not be written
  cancelled,
  failed,
};

// The Analyze command: asks for a list file and the analysis options, then
// analyses every project the list names, one after the other, and ends with
// the "Finished" notice. Talks to the user only through `ui`. Stops the whole
// batch at the first error notice, Cancel or No; whatever way it ends, the
// progress stands at 0 and every file of the current project is closed.
// Once the options are checked, `settings` holds them and the run's display
// grid. Returns how the run ended.
RunOutcome runBatch(RunInterface& ui, AnalysisSettings& settings);

// What a batch run does with the projects of its list.
struct BatchWork {
  // Done with each project once it is set up and every examinee has a score
  // (the progress at 30); anything but Step::goOn ends the run.
  std::function<Step(RunInterface&, const AnalysisSettings&, ProjectSet&)> perProject;
  std::string finishedText;  // the text of the "Finished" notice
  // readOnly when the work never writes the project file back.
  ProjectAccess projectAccess = ProjectAccess::readWrite;
  // The result files the work wrote for a finished project, which the run
  // passes on to RunInterface::projectDone; none when empty.
  std::function<std::vector<std::string>(const ProjectSet&)> resultFiles = {};
  // Whether a list file that begins with the project identification text is
  // taken as a list that names itself alone.
  bool projectFileAsList = false;
};

// The Analyze command's work: analyzeWithExtraResultFiles (the item
// analysis with the analysis) on each project, ending with "Analysis of data
// is finished"; its result files are analysisResultFiles.
BatchWork analysisWork();

// The result files an analysis of `project` wrote: base name + ".out" and
// ".prb", less those the user went on without, then the item analysis's
// "-items.csv", "-options.csv" and "-test.csv".
std::vector<std::string> analysisResultFiles(const ProjectSet& project);

// The same batch run with `work` in place of the analysis.
RunOutcome runBatch(RunInterface& ui, AnalysisSettings& settings, const BatchWork& work);

}  // namespace marlowen
