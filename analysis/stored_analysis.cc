/*
 * Rebuilds from a project's records the results that its file leaves out, by running the expected
 * total and its moments again on the stored curves.
 */
#include "analysis/stored_analysis.h"

#include <algorithm>

#include "stats/answer_counts.h"

namespace marlowen {

StoredResults storedResultsOf(const ProjectRecords& records) {
  const QVScale& header = records.header;
  const auto d = static_cast<std::size_t>(header.displayCount);
  // The slope and moments start empty and `monotone` starts true, which is what a project of fewer
  // than three points returns.
  StoredResults stored{projectBinSizes(header), threeParameterLogistics(records), {}, true, {}};
  // A slope needs three points; the report still shows a project of fewer.
  if (d < 3) return stored;

  const ProjectItems items(records.items, records.options);
  CurveTable<int> smoothed(records.options.size(), static_cast<int>(d));
  for (std::size_t k = 0; k < records.options.size(); ++k) {
    // Only the first `d` places of a stored curve belong to the analysis.
    std::copy_n(records.options[k].curve.begin(), d, smoothed.row(k).begin());
  }
  const ExpectedTotal total = computeExpectedTotal(items, smoothed, std::span(header.normalPoints).first(d));
  stored.expectedSlope = total.slope;
  stored.monotone = total.monotone;
  // The moments take the stored total and density, not the ones just recomputed.
  const std::vector<int> totalMilli(header.expectedTotalMilli.begin(), header.expectedTotalMilli.begin() + d);
  stored.moments = computeExpectedScoreMoments(totalMilli, std::span(header.expectedScoreDensity).first(d));
  return stored;
}

}  // namespace marlowen
