#pragma once

#include <string>

#include "stats/scoring.h"

namespace marlowen {

// The error notice for scores computed from the response data `dataPath`
// that the analysis cannot use (`result` is not varied).
std::string scoringProblemText(ScoringResult result, const std::string& dataPath);

}  // namespace marlowen
