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
// item's options have no row: they do not count. Between display values the
// log-probabilities are interpolated by monotone cubic Hermite splines
// (Fritsch-Carlson): smooth where the curves are, never overshooting the
// values at the display values, so the log-likelihood built from them has a
// maximum that moves smoothly with the answers instead of jumping from one
// display value to the next.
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
  // The spline's slopes at the display values of the same row, per step
  // from one display value to the next; requires a row there.
  const double* slopes(std::size_t item, unsigned char answer) const {
    const std::uint32_t index = rowOf_[item * 256 + answer];
    return &slopes_[(index - 1) * static_cast<std::size_t>(displayCount_)];
  }
  // The rows of item `item`, one per distinct code, as indices for
  // rowAt/slopesAt: from firstRow(item) up to firstRow(item + 1).
  std::size_t firstRow(std::size_t item) const { return firstRow_[item]; }
  const double* rowAt(std::size_t index) const { return &rows_[index * static_cast<std::size_t>(displayCount_)]; }
  const double* slopesAt(std::size_t index) const {
    return &slopes_[index * static_cast<std::size_t>(displayCount_)];
  }

 private:
  int displayCount_ = 0;
  std::size_t itemCount_ = 0;
  std::vector<std::uint32_t> rowOf_;    // [item * 256 + answer]: 0 for none, else 1 + row
  std::vector<std::size_t> firstRow_;   // [item], and the row count last
  std::vector<double> rows_;            // [row * displayCount + display value]
  std::vector<double> slopes_;          // the same layout
};

// Where the maximum of an examinee's log-likelihood lies.
enum class TraitMaximum {
  inside,  // between the ends of the grid
  lower,   // at the lowest display value: the trait may lie further down
  upper,   // at the highest display value: the trait may lie further up
  none,    // no answer matches an option: the likelihood is flat
};

// How a trait is estimated from the log-likelihood L of an examinee's answers.
enum class TraitMethod {
  // The maximum of L; its standard error 1 / sqrt(I), where I is the test
  // information of the answered items at the maximum. Ends of the grid get
  // no error.
  maximumLikelihood,
  // The mean of the posterior exp(L(t)) phi(t) over the display range
  // (standard normal prior phi, cut off at the ends of the grid), its
  // standard deviation as the error: finite for every examinee with an
  // answer that counts, those whose likelihood is highest at an end too.
  expectedPosterior,
};

// One examinee's trait value on the display scale.
struct TraitEstimate {
  TraitMaximum maximum = TraitMaximum::none;  // where the likelihood is highest, whatever the method
  double trait = std::numeric_limits<double>::quiet_NaN();  // the end itself at an end (maximum likelihood)
  // NaN when the method gives none (maximum likelihood: at an end, no answer
  // counted, or no information at the maximum).
  double standardError = std::numeric_limits<double>::quiet_NaN();
};

// Estimates the trait of the examinee whose answers (one byte per item) are
// `answers` by `method`. The log-likelihood L is the sum over the answered
// items of their log-probability splines on the display grid `theta` (the
// curves' grid, equally spaced, at least 3 values). The maximum is found
// exactly: at a display value, or where L's derivative (a quadratic between
// two display values) vanishes; the first of equal maxima counts. The test
// information at t is the sum over the answered items and their answers c
// of P_c(t) (d log P_c(t) / dt)^2, from the same splines. The posterior is
// integrated by 5-point Gauss-Legendre quadrature between each two display
// values. `work` is overwritten; with 2 x displayCount values or more
// nothing is allocated, with displayCount values (at least) a buffer is.
TraitEstimate estimateTrait(const AnswerLogLikelihoods& table, const unsigned char* answers,
                            std::span<const float> theta, std::span<double> work,
                            TraitMethod method = TraitMethod::maximumLikelihood);

// The test information of the answered items of `answers` at `t`, within
// the display range of the equally spaced grid `theta` (see estimateTrait).
double answeredInformation(const AnswerLogLikelihoods& table, const unsigned char* answers,
                           std::span<const float> theta, double t);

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

// Estimates the trait of every examinee of `responses` by `method`
// (estimateTrait) under the `smoothed` curves of `items` on the display grid
// `theta`, and hands each to `consume` in data order. Reads `responses` once, front to back, in
// blocks; holds one row of log-likelihoods per item and answer code, never
// the answers. Returns how reading ended; when not ok, only some examinees
// were handed on.
DataStatus estimateExamineeTraits(const ResponseSource& responses, const ProjectItems& items,
                                  const CurveTable<int>& smoothed, std::span<const float> theta,
                                  const ExamineeTraitConsumer& consume,
                                  TraitMethod method = TraitMethod::maximumLikelihood);

}  // namespace marlowen
