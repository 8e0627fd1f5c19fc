#include "stats/option_curves.h"

#include <cstdint>
#include <vector>

#include "stats/answer_counts.h"
#include "stats/monotone_fit.h"

namespace marlowen {
namespace {

// Kernel-smooths one binned curve (scale 32000) to the scale 1000. Every
// weight-times-proportion product fits 32 bits; the terms are summed in double
// and the sum is rounded to float before truncation.
void smooth(const KernelWeights& kernel, const int* binned, int* smoothed) {
  for (int k = 0; k < kernel.displayCount; ++k) {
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

DataStatus buildOptionCurves(std::span<const float> theta, std::span<const float> normalScores,
                             const KernelWeights& kernel, bool monotoneRightAnswer,
                             std::span<const QVItems> items, std::span<QVOptions> options,
                             const std::string& dataPath,
                             const std::function<void()>& afterBlock) {
  const int d = static_cast<int>(theta.size());
  const std::vector<std::uint8_t> bins = binExaminees(theta, normalScores);
  AnswerCounts counts;
  const DataStatus status = countAnswers(dataPath, items, options, bins, d, afterBlock, counts);
  if (status != DataStatus::ok) return status;

  std::vector<int> binned;
  std::vector<int> smoothed;
  int firstOption = 0;
  for (int item = 0; item < static_cast<int>(items.size()); ++item) {
    const int optionCount = items[item].optionCount;
    binned.assign(static_cast<std::size_t>(optionCount) * d, 0);
    smoothed.assign(static_cast<std::size_t>(optionCount) * d, 0);
    for (int j = 0; j < optionCount; ++j) {
      int* binnedRow = &binned[static_cast<std::size_t>(j) * d];
      for (int k = 0; k < d; ++k) {
        // 64 bits: a bin of more than 67,108 examinees overflows count * 32000.
        const std::uint32_t size = counts.binSize(k);
        binnedRow[k] = size == 0 ? 0
                                 : static_cast<int>(std::int64_t{counts.chosen(item, k, firstOption + j)} *
                                                    32000 / size);
      }
      smooth(kernel, binnedRow, &smoothed[static_cast<std::size_t>(j) * d]);
    }
    rescaleAcrossOptions(binned, optionCount, d);
    rescaleAcrossOptions(smoothed, optionCount, d);
    if (monotoneRightAnswer && items[item].isMultipleChoice()) {
      makeRightAnswerMonotone(smoothed, optionCount, d, items[item].keyOption);
    }
    for (int j = 0; j < optionCount; ++j) {
      QVOptions& option = options[firstOption + j];
      for (int k = 0; k < d; ++k) {
        option.binnedCurve[k] = binned[static_cast<std::size_t>(j) * d + k];
        option.curve[k] = smoothed[static_cast<std::size_t>(j) * d + k];
      }
    }
    firstOption += optionCount;
  }
  return DataStatus::ok;
}

}  // namespace marlowen
