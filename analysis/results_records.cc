/*
 * Copies the results of an analysis into the fixed places of a project's records: the header
 * first, then each item, then each option. Rows are matched by position alone, so the results must
 * come from these same records in the same order. Values beyond the display count are left as they
 * were.
 */
#include "analysis/results_records.h"

#include <algorithm>
#include <cassert>

#include "stats/normal_distribution.h"

namespace marlowen {
namespace {

// The source may be shorter than the target, whose remaining values then stay untouched. It must
// not be longer, which the assertion checks in debug builds.
template <typename Source, typename Target>
void copyInto(const Source& source, Target& target) {
  assert(source.size() <= target.size());
  std::copy(source.begin(), source.end(), target.begin());
}

void storeHeader(const AnalysisSettings& settings, const ProjectResults& results, QVScale& header) {
  const std::vector<float>& grid = settings.normalDisplayValues;
  const std::size_t d = grid.size();
  header.displayCount = static_cast<std::int32_t>(d);
  header.smoothing = settings.options.smoothing;
  copyInto(grid, header.normalPoints);
  copyInto(results.scoreQuantiles, header.expectedScoreReference);
  for (std::size_t i = 0; i < d; ++i) {
    header.normalDensityValues[i] = normalDensity(grid[i]);
    // Thousandths kept as floats, which hold whole numbers exactly up to 16,777,216;
    // storedResultsOf turns the totals back into ints.
    header.expectedTotalMilli[i] = static_cast<float>(results.expectedTotal.total[i]);
    header.totalVarianceMilli[i] = static_cast<float>(results.expectedTotal.variance[i]);
  }
  copyInto(results.moments.scoreValues, header.expectedScorePoints);
  copyInto(results.expectedTotal.density, header.expectedScoreDensity);
  copyInto(results.arcLength.points, header.arcLengthPoints);
  copyInto(results.arcLength.density, header.arcLengthDensity);
  copyInto(results.arcLength.reference, header.arcLengthReference);
  // The information on the standard-normal scale, then on the expected-score scale.
  std::copy(results.normalInformation.begin(), results.normalInformation.end(),
            header.testInformation.begin());
  // The second half starts right after the first: with 51 display values the first scale fills
  // places 0 to 50 and this one 51 to 101. The array needs room for twice the display count.
  std::copy(results.expectedScoreInformation.begin(), results.expectedScoreInformation.end(),
            header.testInformation.begin() + static_cast<std::ptrdiff_t>(d));
}

}  // namespace

void storeResults(const AnalysisSettings& settings, const ProjectResults& results,
                  ProjectRecords& records) {
  storeHeader(settings, results, records.header);
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    QVItems& item = records.items[i];
    copyInto(results.expectedTotal.itemScores.row(i), item.expectedItemScore);
    copyInto(results.itemScoreErrors.row(i), item.expectedScoreError);
    // There is one set of these per item, while the coefficients below are per option.
    item.logistic3 = results.fits.logistic3[i];
  }
  // `k` runs through the options of all items in one sequence, the order in which the curves and
  // fits are indexed too.
  for (std::size_t k = 0; k < records.options.size(); ++k) {
    QVOptions& option = records.options[k];
    copyInto(results.curves.smoothed.row(k), option.curve);
    copyInto(results.curves.binned.row(k), option.binnedCurve);
    // a, b, c on the standard-normal scale, then on the expected-score scale.
    std::copy(results.fits.standardNormal[k].begin(), results.fits.standardNormal[k].end(),
              option.quadCoefficients.begin());
    // Goes behind the three coefficients of the first scale, from place 3 on.
    std::copy(results.fits.expectedScore[k].begin(), results.fits.expectedScore[k].end(),
              option.quadCoefficients.begin() + 3);
  }
}

}  // namespace marlowen
