/*
 * Runs the fits item by item and gathers them in one ItemFits, where coefficients follow option
 * order and logistic3 is indexed by item.
 */
#include "curves/logistic_fits.h"

#include "curves/three_parameter_logistic.h"

namespace marlowen {

ItemFits fitItems(const ProjectItems& items, const CurveTable<int>& smoothed,
                  const FitScale& standardNormal, const FitScale& expectedScore) {
  ItemFits fits;
  fits.standardNormal.reserve(items.optionTotal());
  fits.expectedScore.reserve(items.optionTotal());
  // Filled up front, so items after a failed fit also hold zeros.
  fits.logistic3.assign(items.size(), {0.0f, 0.0f, 0.0f});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const auto normal = fitLogisticQuadratic(item, smoothed, standardNormal);
    if (!normal) {
      fits.failure = ItemFits::Failure::standardNormal;
      return fits;
    }
    const auto expected = fitLogisticQuadratic(item, smoothed, expectedScore);
    if (!expected) {
      fits.failure = ItemFits::Failure::expectedScore;
      return fits;
    }
    // Appended only once both fits succeeded, which keeps the two lists equally long on an early
    // return.
    fits.standardNormal.insert(fits.standardNormal.end(), normal->begin(), normal->end());
    fits.expectedScore.insert(fits.expectedScore.end(), expected->begin(), expected->end());
    if (item.multipleChoice()) {
      // The key counts within its item: firstOption 4 and key 2 give row 6.
      fits.logistic3[i] =
          fitThreeParameterLogistic(smoothed.row(item.firstOption + item.key()), standardNormal.values);
    }
  }
  return fits;
}

}  // namespace marlowen
