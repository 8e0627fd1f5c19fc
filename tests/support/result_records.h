#pragma once

#include <vector>

#include "project/project_file.h"
#include "tests/support/project_builder.h"

namespace marlowen::testing {

// The records of an analysed project of `items` (labels, types, keys, codes
// and weights as planned) over `displayCount` display points, as reading its
// file would give them: results present, counts that agree, display values
// equally spaced from -2.5 to 2.5, and in every other result array smooth,
// plausible values that differ from array to array, item to item and option
// to option, so that a value shown in the wrong place shows.
ProjectRecords resultRecords(const std::vector<ItemPlan>& items, int displayCount);

}  // namespace marlowen::testing
