#pragma once

#include <cstdint>

namespace marlowen {

// The mean and variance of a stream of test scores, taken one score at a time,
// exact to double precision at any count. The sums run on each score's
// difference from the first, so a large common part of the scores does not
// swamp their spread, and each sum carries the rounding error of its own
// additions, so ten million small scores still add up.
class ScoreMoments {
 public:
  // Requires: `score` finite.
  void add(float score);

  std::uint64_t count() const { return count_; }

  // Returns the mean of the scores added; 0 when there are none.
  double mean() const;

  // Returns the variance of the scores added (their squared deviations from
  // the mean, divided by their count); 0 when there are none, and never below 0.
  double variance() const;

 private:
  // A double sum with the error of its additions kept beside it.
  struct CompensatedSum {
    double sum = 0.0;
    double error = 0.0;
    void add(double value);
    double total() const { return sum + error; }
  };

  std::uint64_t count_ = 0;
  double origin_ = 0.0;  // the first score
  CompensatedSum deviations_;
  CompensatedSum squares_;
};

}  // namespace marlowen
