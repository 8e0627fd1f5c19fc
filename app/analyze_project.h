#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/analysis_results.h"
#include "analysis/item_analysis.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "project/file_set.h"
#include "stats/curve_table.h"

namespace marlowen {

// The ranking of a project's examinees and its option curves, as the
// analysis computed and stored them, for steps that follow the analysis.
struct AnalysedProject {
  std::vector<int> scoreOrder;      // examinee indices by ascending tie-broken score
  std::vector<float> normalScores;  // by examinee, in data order
  CurveTable<int> smoothed;         // every option's smoothed curve, thousandths
  std::optional<ItemAnalysisResults> itemAnalysis;  // when the analysis was asked for it
};

// The "Monotonicity Check" question asked when the expected total score does
// not rise under the smoothing parameter `smoothing`.
std::string monotonicityQuestion(float smoothing);

// Carries a set-up project through the analysis: kernel weights, ranking
// and answer counts (the project's scores are only read), option curves,
// standard errors and the expected total score (asking the "Monotonicity
// Check" question when it does not rise), the arc length, the fits and the
// test information, and with `itemAnalysis` the item analysis as it asks for
// it (from the same pass over the answers, the project's scores as the
// criterion); then stores the results in the records,
// writes the result files and writes every record back into the project
// file. The progress runs from 30 on entry to 100. Until the write-back the
// project file is untouched. With `alsoWrite`, a completed analysis hands
// its ranking, curves and item analysis to it once the results are stored
// in the records;
// the files it adds to the set are put in place together with the result
// files and the project, and a step other than goOn ends the run with
// nothing written. An analysis that does not complete calls nothing.
using AnalysedFilesWriter = std::function<Step(const AnalysedProject& analysed, FileSet& set)>;
Step analyzeProject(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project,
                    const AnalysedFilesWriter& alsoWrite = {},
                    const std::optional<ItemAnalysisRequest>& itemAnalysis = std::nullopt);

}  // namespace marlowen
