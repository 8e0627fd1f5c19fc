#pragma once

#include <array>
#include <optional>
#include <vector>

#include "analysis/item_names.h"
#include "curves/arc_length.h"
#include "curves/item_parameters.h"
#include "curves/logistic_fits.h"
#include "groups/group_assignment.h"
#include "groups/group_comparison.h"
#include "stats/curve_table.h"
#include "stats/expected_total.h"
#include "stats/item_flags.h"
#include "stats/item_statistics.h"
#include "stats/option_curves.h"
#include "stats/smoothing_choice.h"
#include "stats/trait_estimate.h"

// The results model: every result an analysis step computes, as plain data.
// The steps of analysis/ fill it; the result files, the report, the desktop
// and the library only read it, so a new result is added here once and
// reaches every reader from here.
namespace marlowen {

// Everything the kernel analysis of one project computed, as its steps
// returned it.
struct ProjectResults {
  std::array<float, 5> scoreQuantiles{};
  OptionCurves curves;
  CurveTable<int> itemScoreErrors;
  ExpectedTotal expectedTotal;
  ExpectedScoreMoments moments;
  ArcLengthScale arcLength;
  ItemFits fits;
  std::vector<float> normalInformation;         // on the standard-normal scale
  std::vector<float> expectedScoreInformation;  // on the expected-score scale
};

// The classical item analysis of a project and the flags its rules raise.
struct ItemAnalysisResults {
  ItemAnalysis statistics;
  std::vector<std::vector<ItemFlag>> flags;  // per item, in the order of allFlagRules
  FlagThresholds thresholds;                 // the flags were raised by
  bool givenScores = false;                  // the criterion was the given test scores
};

// What an analysed project's file does not store but follows from what it
// stores, without the answers, exactly as the analysis had it: the examinees
// in each display bin (which follow from the ranks alone), each item's
// three-parameter logistic, and the expected total score's slope,
// monotonicity and moments.
struct StoredResults {
  std::vector<std::uint32_t> binSizes;  // per display value
  std::vector<ItemLogistic> logistics;  // per item
  std::vector<float> expectedSlope;     // per display value; empty, with the moments, below 3 of them
  bool monotone = true;
  ExpectedScoreMoments moments;
};

// The item analysis as the batch run's item and option tables keep it: the
// results, and the names and labels of the items and options they show.
struct StoredItemAnalysis {
  ItemAnalysisResults results;
  ShownLabels labels;
};

}  // namespace marlowen
