#include "stats/option_curves.h"

#include <cassert>

#include "stats/monotone_fit.h"

namespace marlowen {
namespace {

// Kernel-smooths one binned curve (scale 32000) to the scale 1000. Every
// weight-times-proportion product fits 32 bits; the terms are summed in double
// and the sum is rounded to float before truncation.
void smooth(const KernelWeights& kernel, const int* binned, int* smoothed) {
  for (int k = 0; k < kernel.displayCount(); ++k) {
    double sum = 0.0;
    for (int m = kernel.first[k]; m <= kernel.last[k]; ++m) {
      sum += static_cast<double>(kernel.at(k, m) * binned[m]) / 1024000.0;
    }
    smoothed[k] = static_cast<int>(static_cast<float>(sum));
  }
}

// Rescales the curves of one item (rows of `displayCount` values) so that at
// every display value they sum to 1000; a display value whose curves sum to
// less than 1 gets 0 throughout.
void rescaleAcrossOptions(std::span<int> rows, int optionCount, int displayCount) {
  for (int k = 0; k < displayCount; ++k) {
    int total = 0;
    for (int j = 0; j < optionCount; ++j) total += rows[static_cast<std::size_t>(j) * displayCount + k];
    for (int j = 0; j < optionCount; ++j) {
      int& value = rows[static_cast<std::size_t>(j) * displayCount + k];
      value = total < 1 ? 0 : value * 1000 / total;
    }
  }
}

}  // namespace

void finishItemCurves(const ItemView& item, const KernelWeights& kernel, bool monotoneRightAnswer,
                      std::span<int> binned, std::span<int> smoothed) {
  const int d = kernel.displayCount();
  const int optionCount = item.optionCount();
  assert(binned.size() == static_cast<std::size_t>(optionCount) * d && smoothed.size() == binned.size());
  for (int j = 0; j < optionCount; ++j) {
    smooth(kernel, &binned[static_cast<std::size_t>(j) * d], &smoothed[static_cast<std::size_t>(j) * d]);
  }
  rescaleAcrossOptions(binned, optionCount, d);
  rescaleAcrossOptions(smoothed, optionCount, d);
  if (monotoneRightAnswer && item.multipleChoice()) {
    makeRightAnswerMonotone(smoothed, optionCount, d, item.key());
  }
}

OptionCurves buildOptionCurves(const ProjectItems& items, const AnswerCounts& counts,
                               const KernelWeights& kernel, bool monotoneRightAnswer) {
  const int d = kernel.displayCount();
  assert(counts.binCount() == d);
  OptionCurves curves{CurveTable<int>(items.optionTotal(), d), CurveTable<int>(items.optionTotal(), d)};
  for (std::size_t item = 0; item < items.size(); ++item) {
    const ItemView& view = items[item];
    const int optionCount = view.optionCount();
    const std::span<int> binned = curves.binned.block(view.firstOption, optionCount);
    for (int j = 0; j < optionCount; ++j) {
      int* binnedRow = &binned[static_cast<std::size_t>(j) * d];
      for (int k = 0; k < d; ++k) {
        binnedRow[k] = binnedProportion(
            counts.chosen(static_cast<int>(item), k, static_cast<int>(view.firstOption) + j), counts.binSize(k));
      }
    }
    finishItemCurves(view, kernel, monotoneRightAnswer, binned, curves.smoothed.block(view.firstOption, optionCount));
  }
  return curves;
}

}  // namespace marlowen
