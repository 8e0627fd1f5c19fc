#pragma once

#include <span>
#include <string>

#include "marlowen/analysis.h"
#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen::library {

// The item analysis of `responses` as marlowen-batch --item-statistics makes
// it: the statistics of every item of `items` (records holding the analysis's
// curves over `displayCount` display values) and of the test, with
// `testScores` as the criterion (`given` when they were not computed from the
// answers), and each item's flags in words. Returns the message when the
// responses cannot be read in full, or an empty text.
std::string analyseItemsOf(const ResponseSource& responses, const ProjectItems& items,
                           std::span<const float> testScores, bool given, int displayCount, Analysis& analysis);

}  // namespace marlowen::library
