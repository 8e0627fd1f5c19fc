#pragma once

#include <span>

#include "project/project_file.h"
#include "project/project_items.h"

// Checks of the counts a project file declares, made before any array is sized
// or indexed with them. Each returns the problem found, or none.
namespace marlowen {

// Examinee, item and option counts not negative; display count within 1..101.
ProjectProblem checkHeaderCounts(const QVScale& header);

// The item's option count lies within 0..20 and, for a multiple-choice item,
// its key is one of its options.
ProjectProblem checkItem(const QVItems& item);

// The header's option total equals the sum of the items' option counts.
ProjectProblem checkOptionTotal(const QVScale& header, std::span<const QVItems> items);

// Every option weight is finite (`item` then names the first item with one
// that is not), and the total scores the weights allow lie within
// largestScoreValue of each other.
ProjectProblem checkWeights(const ProjectItems& items, int& item);

}  // namespace marlowen
