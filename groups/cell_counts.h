#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen {

// The disjoint answers of each item, as a resample draws them: one category
// per distinct option code, in the order of the options that first use it,
// and a last one for answers that match no option.
struct AnswerCategories {
  std::vector<int> ofOption;              // per option, project order: its category within its item
  std::vector<int> countOfItem;           // per item: its categories, the last one for other answers
  std::vector<std::size_t> firstOfItem;   // per item: where its categories start in a cell's row
  std::size_t perCell = 0;                // the sum of countOfItem
};

AnswerCategories answerCategories(const ProjectItems& items);

// How many examinees of each cell gave each answer category of each item.
struct CellCounts {
  AnswerCategories categories;
  std::size_t cellCount = 0;
  std::vector<std::uint32_t> counts;  // [cell * categories.perCell + firstOfItem[item] + category]

  std::span<const std::uint32_t> of(std::size_t cell, std::size_t item) const {
    return {counts.data() + cell * categories.perCell + categories.firstOfItem[item],
            static_cast<std::size_t>(categories.countOfItem[item])};
  }
  // The examinees of cell `cell` who chose option `option` (project order) of item `item`.
  std::uint32_t chosen(std::size_t cell, std::size_t item, std::size_t option) const {
    return of(cell, item)[categories.ofOption[option]];
  }
  // The examinees of cell `cell`, taken from the categories of item `item`.
  std::uint32_t cellSize(std::size_t cell, std::size_t item) const;
};

// No cell: the examinee is counted nowhere.
inline constexpr std::uint32_t noCell = UINT32_MAX;

// Counts the answers of `responses` (one record per entry of `cellOf`, one
// answer per item of `items`) per cell, examinee e in cell `cellOf[e]`
// (below `cellCount`, or noCell), through countAnswers: one pass over the
// responses for every 255 cells. Returns how the reading ended; the counts
// are complete only when it is ok.
DataStatus countAnswersByCell(const ResponseSource& responses, const ProjectItems& items,
                              std::span<const std::uint32_t> cellOf, std::size_t cellCount, CellCounts& result);

}  // namespace marlowen
