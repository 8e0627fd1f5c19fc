#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "project/file_set.h"

namespace marlowen {

enum class QuantileFileResult {
  written,           // complete, every variance non-negative
  negativeVariance,  // complete, but some variance was negative (written as 0)
  cannotWrite,       // the file could not be created or written in full
};

// The text of the quantile result file: one line per display point with the
// display value, the expected total score, its slope and its standard error.
// All four arrays have one entry per display point; `expectedTotal` and
// `totalVariance` are in thousandths.
std::string quantileFileText(std::span<const float> normalDisplayValues,
                             std::span<const int> expectedTotal,
                             std::span<const std::int64_t> totalVariance,
                             std::span<const float> expectedSlope);

// Writes quantileFileText(...) as the new file for `path` in `set`, which
// puts it in place with the rest of the run's files (cannotWrite: see
// set.failure()).
QuantileFileResult writeQuantileFile(std::span<const float> normalDisplayValues,
                                     std::span<const int> expectedTotal,
                                     std::span<const std::int64_t> totalVariance,
                                     std::span<const float> expectedSlope,
                                     const std::string& path, FileSet& set);

}  // namespace marlowen
