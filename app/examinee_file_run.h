#pragma once

#include <span>
#include <string>

#include "analysis/analysis_options.h"
#include "app/analyze_project.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "project/companion_files.h"
#include "project/file_set.h"
#include "stats/trait_estimate.h"

namespace marlowen {

// The examinee file of a project: base name + "-examinees.csv".
std::string examineeFilePath(const ProjectSet& project);

// The ids file of a project (base name + "-ids.csv") as read for its
// examinees (readExamineeIds): absent, read, or refused, in which case an
// error notice names the file and why and the result is Step::failed. Read
// before the analysis, so that ids that do not fit the data end the run
// before any file is written.
Step readProjectExamineeIds(RunInterface& ui, const ProjectSet& project, ExamineeIds& ids);

// Writes the examinee file of a project whose analysis is complete
// (ExamineeFile) from `testScores`, the scores the run started from, the
// analysis's ranking `analysed`, and the trait of every examinee estimated
// by `method` from its smoothed curves and the response data read again
// (estimateExamineeTraits), with the examinees' ids when `ids` holds them
// read (readProjectExamineeIds). The file joins `set`, to be put in place
// with the others of the run. When the data cannot be read again or the
// file cannot be written, an error notice ends the run.
Step writeExamineeScores(RunInterface& ui, const AnalysisSettings& settings, const ProjectSet& project,
                         std::span<const float> testScores, const AnalysedProject& analysed,
                         const ExamineeIds& ids, TraitMethod method, FileSet& set);

}  // namespace marlowen
