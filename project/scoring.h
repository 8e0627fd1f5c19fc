#pragma once

#include <functional>
#include <span>
#include <string>

#include "project/response_data.h"

namespace marlowen {

enum class ScoringResult {
  varied,       // scores computed and they vary
  noVariation,  // scores computed, all equal (or no examinees)
  cannotRead,   // the data file could not be opened or read
  tooShort,     // the data file ends before the last examinee
};

// Scores every examinee of the data file `dataPath` (`scores.size()`
// examinees, `itemOptionCounts.size()` items): an answer byte equal to an
// option's code adds that option's weight, options in file order, the sum kept
// as a float. `optionWeights` and `optionCodes` hold every option of every
// item, item after item. Also checks that the scores vary. `scores` is filled
// completely unless the file cannot be read in full; then it is left zeroed.
// `afterBlock` is called between blocks of the file.
ScoringResult scoreDataFile(const std::string& dataPath, std::span<float> scores,
                            std::span<const int> itemOptionCounts,
                            std::span<const float> optionWeights,
                            std::span<const char> optionCodes,
                            const std::function<void()>& afterBlock = {});

}  // namespace marlowen
