/*
 * Gathers the results kept in a project's records into the flat vectors of Results. The records'
 * arrays can be longer than the run needs, so most copies stop at the header's display count.
 * Options and items are appended in record order, which fixes where each one's values lie.
 */
#include "library/stored_results.h"

#include <algorithm>

namespace marlowen::library {
namespace {

// The first `count` values of `values`, appended to `out`.
template <typename Values, typename T>
void appendFirst(const Values& values, std::size_t count, std::vector<T>& out) {
  // Does not check the length: `values` must hold at least `count` elements.
  out.insert(out.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

Results storedResults(const ProjectRecords& records) {
  const QVScale& header = records.header;
  // The cast would turn a negative count into a huge one, so the records must have been accepted
  // beforehand.
  const auto d = static_cast<std::size_t>(header.displayCount);
  Results results;
  results.smoothing = header.smoothing;
  appendFirst(header.normalPoints, d, results.normalValues);
  appendFirst(header.normalDensityValues, d, results.normalDensity);
  results.normalReference = header.normalReference;
  results.scoreReference = header.expectedScoreReference;
  results.arcLengthReference = header.arcLengthReference;
  // Each option adds d values to both curve vectors, so with d = 11 the curve of option 3 starts
  // at index 33. The coefficients do not depend on the grid and are copied whole.
  for (const QVOptions& option : records.options) {
    appendFirst(option.curve, d, results.curves);
    appendFirst(option.binnedCurve, d, results.binnedCurves);
    appendFirst(option.quadCoefficients, option.quadCoefficients.size(), results.quadraticCoefficients);
  }
  for (const QVItems& item : records.items) {
    appendFirst(item.expectedItemScore, d, results.expectedItemScores);
    appendFirst(item.expectedScoreError, d, results.itemScoreErrors);
  }
  appendFirst(header.expectedTotalMilli, d, results.expectedTotal);
  appendFirst(header.totalVarianceMilli, d, results.totalVariance);
  appendFirst(header.expectedScorePoints, d, results.expectedScoreValues);
  appendFirst(header.expectedScoreDensity, d, results.expectedScoreDensity);
  appendFirst(header.arcLengthPoints, d, results.arcLength);
  appendFirst(header.arcLengthDensity, d, results.arcLengthDensity);
  appendFirst(header.testInformation, d, results.normalInformation);
  // testInformation holds two runs back to back, the second starting right after the d values in
  // use: with d = 11, indexes 0 to 10 are taken above and 11 to 21 here.
  results.expectedScoreInformation.assign(header.testInformation.begin() + static_cast<std::ptrdiff_t>(d),
                                          header.testInformation.begin() + static_cast<std::ptrdiff_t>(2 * d));
  return results;
}

}  // namespace marlowen::library
