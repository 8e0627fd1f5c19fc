/*
 * Loads one score per examinee from a text file into the caller's span, which is zeroed at the
 * start and again on failures that come after values were stored.
 */
#include "project/score_file.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "project/score_limits.h"

namespace marlowen {

ScoreFileResult readScoreFile(const std::string& path, std::span<float> scores) {
  std::fill(scores.begin(), scores.end(), 0.0f);
  std::ifstream in(path);
  if (!in.good()) return ScoreFileResult::cannotOpen;

  std::string line;
  for (int skipped = 0; skipped < 2; ++skipped) {
    if (!std::getline(in, line)) return ScoreFileResult::badRecords;
  }
  for (float& score : scores) {
    int id = 0;
    double second = 0.0;
    double fourth = 0.0;
    // Extraction writes straight into the span, so earlier records are already stored when a later
    // one fails.
    if (!(in >> id >> second >> score >> fourth)) {
      std::fill(scores.begin(), scores.end(), 0.0f);
      return ScoreFileResult::badRecords;
    }
  }
  // Limits are checked once all records are parsed, so a malformed record is reported ahead of an
  // excessive score.
  if (!std::all_of(scores.begin(), scores.end(), [](float score) { return scoreWithinLimits(score); })) {
    std::fill(scores.begin(), scores.end(), 0.0f);
    return ScoreFileResult::outOfLimits;
  }
  return ScoreFileResult::ok;
}

}  // namespace marlowen
