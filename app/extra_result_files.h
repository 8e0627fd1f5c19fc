#pragma once

#include "analysis/analysis_options.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "stats/item_flags.h"
#include "stats/trait_estimate.h"

namespace marlowen {

// What a batch run writes beside a project's result files: always the item
// analysis (base name + "-items.csv" and "-options.csv"), with flags raised
// by `flagThresholds`; on request the examinee file.
struct ExtraResultFiles {
  bool examineeScores = false;  // base name + "-examinees.csv"
  FlagThresholds flagThresholds{};  // of the item analysis files' flags
  TraitMethod traitMethod = TraitMethod::maximumLikelihood;  // of the examinee file's traits
};

// Analyses a set-up project exactly as analyzeProject does, with the item
// analysis (the scores the run started from as its criterion; the rest score
// the given score itself with the run's input scores, the score without the
// item otherwise), and, once the analysis is complete, writes the examinee
// file when `files` asks for it (writeExamineeScores, from the scores the
// run started from) and the item analysis (writeItemStatisticsFiles). With the examinee file, the project's ids
// file is read first (readProjectExamineeIds): ids that do not fit end the
// run before the analysis. They are put in place together with the result
// files and the project (see analyzeProject): the first that fails ends the
// run, and every earlier file stays as it was.
Step analyzeWithExtraResultFiles(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project,
                                 ExtraResultFiles files);

}  // namespace marlowen
