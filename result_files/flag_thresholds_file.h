#pragma once

#include <string>
#include <string_view>

#include "analysis/analysis_results.h"

// The thresholds of the item flags, as a user sets them in a small text file.
namespace marlowen {

// What reading a thresholds file gave: the thresholds, or why the file was
// refused.
struct FlagThresholdsRead {
  FlagThresholds thresholds;  // the defaults with the file's values in place
  std::string problem;        // empty when read; else "FILE:LINE: what is wrong" or "FILE: ..."

  bool ok() const { return problem.empty(); }
};

// Reads `text`, the contents of the file `name` (used only in messages): one
// "key = value" per line, blanks around either allowed, blank lines and
// lines starting with "#" ignored. The keys and the ranges their values
// must lie in:
//   weak_item_rest, reversed_item_rest        -1 to 1
//   easy_proportion, omitted_proportion       0 to 1
//   chance_minimum_answers                    a whole number from 2
//   right_answer_fall, wrong_option_rise      0 to 1
//   distractor_rest_floor                     -1 to 1
//   distractor_p_value                        above 0, at most 1
// A key given twice, an unknown key, a line without "=" and a value that is
// not wholly a number in its range are refused with the file and line.
FlagThresholdsRead parseFlagThresholds(std::string_view text, const std::string& name);

// parseFlagThresholds of the file at `path`; a file that cannot be read is
// refused with "PATH: cannot be read".
FlagThresholdsRead readFlagThresholdsFile(const std::string& path);

// The keys with their default values, one "key = value" line each, in the
// file's own format.
std::string defaultFlagThresholdsText();

// For --help: every rule in words with its default threshold, one per line
// after "  - ", then how --flag-thresholds FILE sets them, with the keys and
// their defaults.
std::string flagRulesHelp();

}  // namespace marlowen
