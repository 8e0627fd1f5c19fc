#pragma once

#include <span>
#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen {

enum class ScoringResult {
  varied,       // scores computed and they vary
  noVariation,  // scores computed, all equal (or no examinees)
  cannotRead,   // the response data could not be opened or read
  tooShort,     // the response data end before the last examinee
};

// Scores every examinee of `responses` (`scores.size()` of them, one answer
// per item of `items`): an answer byte equal to an option's code adds that
// option's weight, options in file order, the sum kept as a float. Items
// marked in `leftOut` (empty, or one entry per item) add nothing, so a score
// without them equals the sum over the others. Also checks that the scores
// vary (their variance, summed in double precision, above 0). `scores` is
// filled completely unless the responses cannot be read in full; then it is
// left zeroed.
ScoringResult scoreDataFile(const ResponseSource& responses, const ProjectItems& items,
                            std::span<float> scores, const std::vector<bool>& leftOut = {});

}  // namespace marlowen
