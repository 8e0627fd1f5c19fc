#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "project/project_file.h"

namespace marlowen::testing {

// Checks properties that hold exactly of any analysed project, whatever its
// data: at every display value each item's smoothed and binned curves sum to
// 1000 within the truncation of each value after rescaling, and the expected
// total score is the sum of the expected item scores within that of each
// item. Returns what does not hold, or an empty text.
inline std::string resultPropertyProblem(const ProjectRecords& records) {
  const int d = records.header.displayCount;
  std::size_t first = 0;
  for (const QVItems& item : records.items) {
    for (int k = 0; k < d; ++k) {
      int smoothed = 0, binned = 0;
      for (int j = 0; j < item.optionCount; ++j) {
        smoothed += records.options[first + j].curve[k];
        binned += records.options[first + j].binnedCurve[k];
      }
      if (smoothed > 1000 || smoothed <= 1000 - item.optionCount) return "smoothed curves do not sum to 1000";
      if (binned > 1000 || binned <= 1000 - item.optionCount) return "binned curves do not sum to 1000";
    }
    first += item.optionCount;
  }
  for (int k = 0; k < d; ++k) {
    double itemScores = 0;
    for (const QVItems& item : records.items) itemScores += 1000.0 * item.expectedItemScore[k];
    if (std::fabs(itemScores - records.header.expectedTotalMilli[k]) > static_cast<double>(records.items.size())) {
      return "the expected total score is not the sum of the expected item scores";
    }
  }
  return {};
}

}  // namespace marlowen::testing
