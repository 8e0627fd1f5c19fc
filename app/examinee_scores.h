#pragma once

#include <string>

#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_settings.h"
#include "app/run_step.h"

namespace marlowen {

// The examinee file of a project: base name + "-examinees.csv".
std::string examineeFilePath(const ProjectSet& project);

// Analyses a set-up project exactly as analyzeProject does and, once the
// analysis is complete, writes its examinee file (ExamineeFile) from the
// test scores as set up, the analysis's ranking, and the trait of every
// examinee estimated from the smoothed curves and the response data read
// again (estimateExamineeTraits). When the data cannot be read again or the file
// cannot be written, an error notice ends the run; the analysis's own files
// stay as written.
Step analyzeAndScoreExaminees(RunInterface& ui, const RunSettings& settings, ProjectSet& project);

}  // namespace marlowen
