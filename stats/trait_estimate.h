#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/curve_table.h"

namespace marlowen {

// The log-probability of every answer byte to every item at each display
// value, under a project's smoothed option curves: log max(floor, p), where p
// is the sum of the curves (in thousandths) of the item's options whose code
// is that byte, and floor is `probabilityFloor`. Bytes that match none of an
// item's options have no row: they do not count.
class AnswerLogLikelihoods {
 public:
  // From the `smoothed` curves of `items`, one row per option.
  AnswerLogLikelihoods(const ProjectItems& items, const CurveTable<int>& smoothed);

  int displayCount() const { return displayCount_; }
  std::size_t itemCount() const { return itemCount_; }

  // The row of answer `answer` to item `item`: displayCount values, or
  // nullptr when the answer matches none of the item's options.
  const double* row(std::size_t item, unsigned char answer) const {
    const std::uint32_t index = rowOf_[item * 256 + answer];
    return index == 0 ? nullptr : &rows_[(index - 1) * static_cast<std::size_t>(displayCount_)];
  }

 private:
  int displayCount_ = 0;
  std::size_t itemCount_ = 0;
  std::vector<std::uint32_t> rowOf_;  // [item * 256 + answer]: 0 for none, else 1 + row
  std::vector<double> rows_;          // [row * displayCount + display value]
};

// Where the maximum of an examinee's log-likelihood lies.
enum class TraitMaximum {
  inside,  // between the ends of the grid, refined between display values
  lower,   // at the lowest display value: the trait may lie further down
  upper,   // at the highest display value: the trait may lie further up
  none,    // no answer matches an option: the likelihood is flat
};

// One examinee's maximum-likelihood trait value on the display scale.
struct TraitEstimate {
  TraitMaximum maximum = TraitMaximum::none;
  double trait = std::numeric_limits<double>::quiet_NaN();  // the end itself at an end
  // 1 / sqrt(-curvature) at the maximum; NaN unless the maximum lies inside
  // and the curvature there is negative.
  double standardError = std::numeric_limits<double>::quiet_NaN();
};

// Estimates the trait of the examinee whose answers (one byte per item) are
// `answers`: the log-likelihood is summed over the items on the display grid
// `theta` (the curves' grid, at least 3 values) into `work` (displayCount
// values, overwritten); its first highest display value is the maximum. Inside
// the grid, the parabola through that value and its two neighbours gives the
// refined trait (its vertex, kept within the neighbours) and the curvature.
TraitEstimate estimateTrait(const AnswerLogLikelihoods& table, const unsigned char* answers,
                            std::span<const float> theta, std::span<double> work);

// The expected total score at each display value: the sum over all options of
// weight x curve / 1000 of the `smoothed` curves.
std::vector<double> expectedScoreCurve(const ProjectItems& items, const CurveTable<int>& smoothed);

// `values` (one per display value of the increasing grid `theta`) linearly
// interpolated at `x`; the end value outside the grid.
double interpolateOnGrid(std::span<const float> theta, std::span<const double> values, double x);

// One examinee's trait estimate and the expected total score there.
struct ExamineeTrait {
  TraitEstimate estimate;
  // expectedScoreCurve interpolated at the trait (interpolateOnGrid); NaN
  // when the maximum is none.
  double expectedScore = std::numeric_limits<double>::quiet_NaN();
};

// Called with each examinee's number (from 0, in data order) and its trait.
using ExamineeTraitConsumer = std::function<void(std::uint64_t examinee, const ExamineeTrait& trait)>;

// Estimates the trait of every examinee of `responses` (estimateTrait) under
// the `smoothed` curves of `items` on the display grid `theta`, and hands
// each to `consume` in data order. Reads `responses` once, front to back, in
// blocks; holds one row of log-likelihoods per item and answer code, never
// the answers. Returns how reading ended; when not ok, only some examinees
// were handed on.
DataStatus estimateExamineeTraits(const ResponseSource& responses, const ProjectItems& items,
                                  const CurveTable<int>& smoothed, std::span<const float> theta,
                                  const ExamineeTraitConsumer& consume);

}  // namespace marlowen
