#pragma once

#include <cstdint>
#include <span>
#include <string>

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

// Writes quantileFileText(...) to `path`, replacing an existing file.
QuantileFileResult writeQuantileFile(std::span<const float> normalDisplayValues,
                                     std::span<const int> expectedTotal,
                                     std::span<const std::int64_t> totalVariance,
                                     std::span<const float> expectedSlope,
                                     const std::string& path);

}  // namespace marlowen
