#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen {

// The display bin of every examinee: `displayCount` bins of equal width laid
// over [theta[0], theta[D-1]], normal scores outside falling into the first
// or last bin.
std::vector<std::uint8_t> binExaminees(std::span<const float> theta,
                                       std::span<const float> normalScores);

// How many of `examinees` examinees each display bin of `theta` holds in an
// analysis on that grid: as a normal score follows from the rank alone, the
// bins' sizes do too, whatever the answers (they equal
// AnswerCounts::binSize). Requires theta as binExaminees does.
std::vector<std::uint32_t> displayBinSizes(std::span<const float> theta, int examinees);

// displayBinSizes for an analysed project: over the first displayCount of
// its stored standard-normal display values, with its number of examinees.
// Requires `header` as reading a project file accepts it.
std::vector<std::uint32_t> projectBinSizes(const QVScale& header);

// How many examinees of each display bin gave each item's option codes,
// counted in one pass over the response data.
class AnswerCounts {
 public:
  // Examinees in bin `bin` whose answer to item `item` is the code of option
  // `option` (an index into all options, item after item).
  std::uint32_t chosen(int item, int bin, int option) const {
    return counts_[(static_cast<std::size_t>(bin) * itemCount_ + item) * stride_ +
                   optionSlot_[option]];
  }
  // Examinees in bin `bin`, whatever they answered.
  std::uint32_t binSize(int bin) const { return binSizes_[bin]; }

  int binCount() const { return static_cast<int>(binSizes_.size()); }

  friend DataStatus countAnswers(const ResponseSource& responses, const ProjectItems& items,
                                 std::span<const std::uint8_t> bins, int binCount,
                                 AnswerCounts& result, const PartRecordConsumer& alongside);

 private:
  std::size_t itemCount_ = 0;
  std::size_t stride_ = 1;                 // slots per item and bin
  std::vector<std::uint32_t> counts_;      // [(bin * items + item) * stride + slot]
  std::vector<std::uint8_t> optionSlot_;   // per option: the slot of its code
  std::vector<std::uint32_t> binSizes_;
};

// Reads `responses` once (its parts at the same time, see
// readRecordsInParts) and counts the answers of its examinees, examinee e in
// bin `bins[e]` (below `binCount`): per bin, item and distinct option code
// (slot 0 gathers answers that are no option's code).
// Options sharing a code share a slot, so each of them sees every examinee who
// gave that code. Requires one bin per examinee and one answer per item.
// When `alongside` is given, every record counted is handed to it too, in
// short runs just after they were counted, while they are still at hand
// (as readRecordsInParts hands them over: parts at the same time), so that
// other sums over the answers need no pass of their own.
// Returns how the reading ended; the counts are complete only when it is ok.
DataStatus countAnswers(const ResponseSource& responses, const ProjectItems& items,
                        std::span<const std::uint8_t> bins, int binCount, AnswerCounts& result,
                        const PartRecordConsumer& alongside = {});

}  // namespace marlowen
