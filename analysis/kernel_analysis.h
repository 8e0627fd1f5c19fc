#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/analysis_results.h"
#include "analysis/item_analysis.h"
#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen {

// The ranking of a project's examinees and every result of its kernel
// analysis.
struct ProjectAnalysis {
  std::vector<int> scoreOrder;      // examinee indices by ascending tie-broken score
  std::vector<float> normalScores;  // by examinee, in data order
  ProjectResults results;
  // The item analysis, when it was asked for: its sums are gathered in the
  // same pass over the answers as the counts.
  std::optional<ItemAnalysisResults> itemAnalysis;
};

// Where the analysis meets whoever runs it, between its steps. Each may be
// left empty.
struct AnalysisHooks {
  std::function<void(int position)> progress;  // reached 40, 50, 60 and 70 of a project's 100
  std::function<void()> keepResponsive;        // between long steps
  // Asked when the expected total score does not rise; false stops the
  // analysis. Empty: go on.
  std::function<bool()> goOnWhenNotMonotone;
};

// How an analysis ended.
struct AnalysisOutcome {
  enum class End {
    complete,
    failed,   // `message` says why, in the words of the run's error notice
    stopped,  // goOnWhenNotMonotone said no
  };
  End end = End::complete;
  std::string message;
};

// The error notice of a grid whose outermost display values expect no
// examinee (buildKernelWeights refused it).
std::string outermostValuesProblem();

// Analyses the answers of `responses` (one record per examinee of `scores`,
// one answer per item of `items`), as the batch run does once a project is
// set up: kernel weights, ranking and answer counts (the scores are only
// read; ties are broken in a copy), option curves, standard errors, the expected total score, its moments, the
// arc length, the fits and the test information, in that order, over the
// display grid `grid` made from `options`; with `itemAnalysis`, the item
// analysis too, as `itemAnalysis` asks for it, with `scores` as the
// criterion and its flags read from the smoothed curves. Reads the responses
// once; reads or writes nothing else. `dataName` names the responses in a
// message about them. On a complete end `analysis` holds everything;
// otherwise what it holds is incomplete.
AnalysisOutcome analyseProjectAnswers(const ProjectItems& items, std::span<const float> scores,
                                      const AnalysisOptions& options, std::span<const float> grid,
                                      const ResponseSource& responses, const std::string& dataName,
                                      const AnalysisHooks& hooks, ProjectAnalysis& analysis,
                                      const std::optional<ItemAnalysisRequest>& itemAnalysis = std::nullopt);

}  // namespace marlowen
