#include "project/project_checks.h"

#include <cstdint>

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
  if (item.isMultipleChoice() && (item.keyOption < 0 || item.keyOption >= item.optionCount)) {
    return ProjectProblem::keyNotAnOption;
  }
  return ProjectProblem::none;
}

ProjectProblem checkOptionTotal(const QVScale& header, std::span<const QVItems> items) {
  std::int64_t sum = 0;
  for (const QVItems& item : items) sum += item.optionCount;
  return sum == header.optionTotal ? ProjectProblem::none : ProjectProblem::optionTotalMismatch;
}

}  // namespace marlowen
