/*
 * Judges the numbers of a project without reading anything itself. The checks build on each other:
 * header counts first, then each item, then the option total, and the weights last, once items and
 * options are paired. Each check stops at the first problem it meets, so the order of its tests
 * decides which one is reported.
 */
#include "project/project_checks.h"

#include <cmath>
#include <cstdint>

#include "project/score_limits.h"

namespace marlowen {

ProjectProblem checkHeaderCounts(const QVScale& header) {
  if (header.subjectCount < 0) return ProjectProblem::negativeSubjectCount;
  if (header.itemCount < 0) return ProjectProblem::negativeItemCount;
  if (header.optionTotal < 0) return ProjectProblem::negativeOptionTotal;
  if (header.displayCount < 1 || header.displayCount > maxDisplayCount) {
    return ProjectProblem::displayCountOutOfRange;
  }
  return ProjectProblem::none;
}

ProjectProblem checkItem(const QVItems& item) {
  if (item.optionCount < 0) return ProjectProblem::negativeOptionCount;
  if (item.optionCount > maxOptionsPerItem) return ProjectProblem::tooManyOptions;
  // With no options every key fails: key 0 is already not below a count of 0.
  if (item.isMultipleChoice() && (item.keyOption < 0 || item.keyOption >= item.optionCount)) {
    return ProjectProblem::keyNotAnOption;
  }
  return ProjectProblem::none;
}

ProjectProblem checkOptionTotal(const QVScale& header, std::span<const QVItems> items) {
  // Summed in 64 bits, since 20 options on each of 107374183 items already pass the 32-bit limit.
  std::int64_t sum = 0;
  for (const QVItems& item : items) sum += item.optionCount;
  return sum == header.optionTotal ? ProjectProblem::none : ProjectProblem::optionTotalMismatch;
}

ProjectProblem checkWeights(const ProjectItems& items, int& item) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (const QVOptions& option : items[i].options) {
      // Checked before any range is added up, because a NaN or infinity in the sums could no
      // longer be traced to its item.
      if (!std::isfinite(option.weight)) {
        item = static_cast<int>(i);
        return ProjectProblem::weightNotFinite;
      }
    }
  }
  // The expected total score and the rise between two display values are
  // thousandths in 32-bit integers, so the whole range must fit, not only its ends.
  double lowest = 0.0;
  // Items ranging over 0 to 1 and -1 to 2 give totals from -1 to 3, a spread of 4.
  double highest = 0.0;
  for (const ItemView& view : items) {
    const ScoreRange range = itemScoreRange(view);
    lowest += range.lowest;
    highest += range.highest;
  }
  return highest - lowest <= largestScoreValue ? ProjectProblem::none
                                               : ProjectProblem::totalScoresTooFarApart;
}

}  // namespace marlowen
