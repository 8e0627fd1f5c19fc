#pragma once

#include "analysis/analysis_results.h"
#include "marlowen/analysis.h"
#include "project/project_items.h"

namespace marlowen::library {

// Puts the item analysis `results` of `items`, as the analysis step computed
// it, into `analysis`: the statistics of every item and of the test, and each
// item's flags in words.
void setItemAnalysis(const ItemAnalysisResults& results, const ProjectItems& items, Analysis& analysis);

}  // namespace marlowen::library
