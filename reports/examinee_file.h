#pragma once

#include <span>
#include <string>

#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/curve_table.h"

namespace marlowen {

// What the analysis knows of each examinee, by examinee in data order.
struct ExamineeRanking {
  std::span<const float> testScores;    // the scores before the ranking broke ties
  std::span<const int> scoreOrder;      // examinee indices by ascending tie-broken score
  std::span<const float> normalScores;  // the rank-based normal scores
};

// How writing the examinee file ended.
struct ExamineeFileResult {
  DataStatus data = DataStatus::ok;  // reading the answers again
  bool written = false;              // the file is complete in its place
};

// Writes the examinee file `path`: a header line, then one comma-separated
// row per examinee in data order,
//   examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum
// with the examinee's number from 1, its test score, its rank from 1 (lowest
// score) to n, its normal score, the maximum-likelihood trait value under the
// `smoothed` curves of `items` on the display grid `theta` (estimateTrait),
// its standard error, the expected total score there, and where the maximum
// lies: "inside", "lower" or "upper" (an end of the grid, no standard error)
// or "none" (no answer matches an option: trait, error and expected score
// empty). Reads `responses` once, front to back, in blocks; holds one row of
// log-likelihoods per item and answer code, never the answers. The file takes
// the place of `path` only once complete.
ExamineeFileResult writeExamineeFile(const std::string& path, const ResponseSource& responses,
                                     const ProjectItems& items, const CurveTable<int>& smoothed,
                                     std::span<const float> theta, const ExamineeRanking& ranking);

}  // namespace marlowen
