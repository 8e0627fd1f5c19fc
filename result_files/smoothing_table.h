#pragma once

#include <cstdint>
#include <string>

#include "analysis/analysis_results.h"

namespace marlowen {

// The smoothing suggestion for the project `projectPath` as text that a
// person reads and a script parses: "key: value" lines (project, examinees,
// display values, answers scored, rule of thumb (`ruleOfThumb`, as
// ruleOfThumbSmoothing gives it), best smoothing), then a tab-separated
// table, its header line "smoothing criterion per-answer below-best" and one
// row per candidate, and an empty line. Numbers are locale-free in fixed
// notation; what cannot be computed reads "none".
std::string smoothingTableText(const std::string& projectPath, std::uint64_t examinees,
                               int displayCount, double ruleOfThumb, const SmoothingChoice& choice);

}  // namespace marlowen
