#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"

namespace marlowen {

// The item analysis a report shows: the statistics, every item's flags and
// the criterion scores they came from; or, when the answers or scores could
// not be read, why there are none.
struct ItemReport {
  std::optional<ItemAnalysis> analysis;
  std::vector<std::vector<ItemFlag>> flags;  // per item, with an analysis
  FlagThresholds thresholds;                 // the flags were raised by
  std::vector<float> scores;                 // the criterion, by examinee, with an analysis
  bool givenScores = false;                  // the criterion came from the score file
  std::string missing;                       // without an analysis: why, as a message without a full stop
};

}  // namespace marlowen
