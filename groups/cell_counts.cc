/*
 * Counts how many examinees of each cell gave each distinct answer to each item, running
 * countAnswers as often as the number of cells requires. The categories are worked out first and
 * fix the layout of the result: one row per cell, with the items side by side. Each pass then maps
 * a window of cells to byte-sized bins and copies its counts into those cells' rows.
 */
#include "groups/cell_counts.h"

#include <algorithm>
#include <numeric>

#include "stats/answer_counts.h"

namespace marlowen {
namespace {

// The bins countAnswers can tell apart in one pass; the last gathers every
// examinee outside the pass's cells.
constexpr std::size_t binsPerPass = 256;
constexpr std::size_t cellsPerPass = binsPerPass - 1;

}  // namespace

AnswerCategories answerCategories(const ProjectItems& items) {
  AnswerCategories categories;
  categories.ofOption.assign(items.optionTotal(), 0);
  for (const ItemView& item : items) {
    categories.firstOfItem.push_back(categories.perCell);
    std::vector<char> codes;
    for (int j = 0; j < item.optionCount(); ++j) {
      const char code = item.options[j].code;
      const auto found = std::find(codes.begin(), codes.end(), code);
      // A code not seen before is found at the end, so its index is the next free category. Codes
      // x, x, y give 0, 0, 1, and the category for other answers brings the item's count to 3.
      categories.ofOption[item.firstOption + j] = static_cast<int>(found - codes.begin());
      if (found == codes.end()) codes.push_back(code);
    }
    const int count = static_cast<int>(codes.size()) + 1;
    categories.countOfItem.push_back(count);
    categories.perCell += static_cast<std::size_t>(count);
  }
  return categories;
}

// Each examinee of a cell falls into exactly one category of an item, so the sum does not depend
// on which item is asked.
std::uint32_t CellCounts::cellSize(std::size_t cell, std::size_t item) const {
  const std::span<const std::uint32_t> row = of(cell, item);
  return std::accumulate(row.begin(), row.end(), std::uint32_t{0});
}

DataStatus countAnswersByCell(const ResponseSource& responses, const ProjectItems& items,
                              std::span<const std::uint32_t> cellOf, std::size_t cellCount, CellCounts& result) {
  result.categories = answerCategories(items);
  result.cellCount = cellCount;
  const AnswerCategories& categories = result.categories;
  result.counts.assign(cellCount * categories.perCell, 0);
  // The first option of each category speaks for it.
  std::vector<std::size_t> optionOfCategory(categories.perCell, 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Going backwards lets the first option of a shared code write last and stay.
    for (int j = items[i].optionCount() - 1; j >= 0; --j) {
      const std::size_t option = items[i].firstOption + j;
      optionOfCategory[categories.firstOfItem[i] + categories.ofOption[option]] = option;
    }
  }

  std::vector<std::uint8_t> bins(cellOf.size());
  // For 600 cells the passes cover 255, 255 and 90 cells.
  for (std::size_t first = 0; first < cellCount; first += cellsPerPass) {
    const std::size_t passCells = std::min(cellsPerPass, cellCount - first);
    for (std::size_t e = 0; e < cellOf.size(); ++e) {
      const std::uint32_t cell = cellOf[e];
      // The offset within the window is at most 254, so it fits a byte and never meets bin 255,
      // which the copy below does not read.
      bins[e] = cell != noCell && cell >= first && cell < first + passCells ? static_cast<std::uint8_t>(cell - first)
                                                                            : std::uint8_t{cellsPerPass};
    }
    AnswerCounts counts;
    if (const DataStatus status = countAnswers(responses, items, bins, static_cast<int>(binsPerPass), counts);
        status != DataStatus::ok) {
      return status;
    }
    for (std::size_t c = 0; c < passCells; ++c) {
      const int bin = static_cast<int>(c);
      std::uint32_t* row = result.counts.data() + (first + c) * categories.perCell;
      for (std::size_t i = 0; i < items.size(); ++i) {
        std::uint32_t* itemRow = row + categories.firstOfItem[i];
        const int last = categories.countOfItem[i] - 1;
        std::uint32_t matched = 0;
        for (int k = 0; k < last; ++k) {
          itemRow[k] = counts.chosen(static_cast<int>(i), bin,
                                     static_cast<int>(optionOfCategory[categories.firstOfItem[i] + k]));
          matched += itemRow[k];
        }
        // Each shared code was counted once above, so the remainder is the answers that match no
        // option; counting it twice could wrap this unsigned difference.
        itemRow[last] = counts.binSize(bin) - matched;
      }
    }
  }
  return DataStatus::ok;
}

}  // namespace marlowen
