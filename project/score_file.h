#pragma once

#include <span>
#include <string>

namespace marlowen {

enum class ScoreFileResult {
  ok,
  cannotOpen,
  badRecords,    // a record is missing or holds something that is not a number
  outOfLimits,   // a score lies further from 0 than largestScoreValue
};

// Reads ready-made scores from the score file `path`: two lines of free text,
// then one record of four numbers per examinee (an integer, then three
// decimal numbers), separated by any white space. The third number of record
// e becomes scores[e]; the others are read and dropped. Reads exactly
// `scores.size()` records; anything behind them is ignored. On anything but
// ok `scores` is left zeroed, never partly filled.
ScoreFileResult readScoreFile(const std::string& path, std::span<float> scores);

}  // namespace marlowen
