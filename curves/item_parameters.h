#pragma once

#include <array>
#include <optional>
#include <vector>

#include "project/project_file.h"

namespace marlowen {

// An item's three-parameter logistic a, b, c; nothing for a scale item, which
// has none.
using ItemLogistic = std::optional<std::array<float, 3>>;

// The three-parameter logistic of every item of an analysed project. The
// project file does not store them; they follow from what it stores exactly
// as the analysis computed them: from the right answer's smoothed curve over
// the standard-normal display values. Requires `records` as reading a project
// file accepts them.
std::vector<ItemLogistic> threeParameterLogistics(const ProjectRecords& records);

}  // namespace marlowen
