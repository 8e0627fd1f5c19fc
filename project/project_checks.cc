#include "project/project_checks.h"

#include <cstdint>

#include "app/run_settings.h"

namespace marlowen {

std::string checkHeaderCounts(const QVScale& header) {
  if (header.subjectCount < 0) return "Number of examinees in the project header is negative";
  if (header.itemCount < 0) return "Number of items in the project header is negative";
  if (header.optionTotal < 0) return "Number of options in the project header is negative";
  if (header.displayCount < 1 || header.displayCount > RunSettings::maxDisplayCount) {
    return "Number of display values in the project header is not between 1 and 101";
  }
  return {};
}

std::string checkItem(const QVItems& item, int itemIndex) {
  const std::string name = "Item " + std::to_string(itemIndex + 1);
  if (item.optionCount < 0) return name + " has a negative number of options";
  if (item.optionCount > RunSettings::maxOptionsPerItem) return name + " has more than 20 options";
  if (item.isMultipleChoice() && (item.keyOption < 0 || item.keyOption >= item.optionCount)) {
    return name + " has a right answer that is not one of its options";
  }
  return {};
}

std::string checkOptionTotal(const QVScale& header, std::span<const QVItems> items) {
  std::int64_t sum = 0;
  for (const QVItems& item : items) sum += item.optionCount;
  if (sum != header.optionTotal) {
    return "Number of options in the project header differs from the sum over its items";
  }
  return {};
}

}  // namespace marlowen
