/*
 * Fills the records of a project in memory from item plans, with formulas in place of an analysis.
 * The header arrays come first, because the item and option loops read their theta values back
 * from normalPoints. Options go into one flat list in item order, and the option total grows with
 * them. Nothing depends on chance, so equal arguments give equal records.
 */
#include "tests/support/result_records.h"

#include <cmath>
#include <numbers>

namespace marlowen::testing {
namespace {

double logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

}  // namespace

ProjectRecords resultRecords(const std::vector<ItemPlan>& items, int displayCount) {
  ProjectRecords records;
  QVScale& header = records.header;
  header.versionMajor = QVScale::requiredMajor;
  header.versionMinor = QVScale::requiredMinor;
  header.resultsPresent = true;
  header.titleLine1 = "Synthetic test";
  header.titleLine2 = "for the report";
  header.subjectCount = 500;
  header.itemCount = static_cast<std::int32_t>(items.size());
  header.displayCount = displayCount;
  header.dataFileBase = "synthetic";
  header.smoothing = 0.45f;

  const int n = displayCount;
  for (int j = 0; j < n; ++j) {
    // With 51 points, j = 25 gives 0. A single point also gets 0, which avoids dividing by n - 1 =
    // 0.
    const double theta = n > 1 ? -2.5 + 5.0 * j / (n - 1) : 0.0;
    const double density = std::exp(-theta * theta / 2) / std::sqrt(2 * std::numbers::pi);
    header.normalPoints[j] = static_cast<float>(theta);
    header.normalDensityValues[j] = static_cast<float>(density);
    header.expectedScorePoints[j] = static_cast<float>(items.size() * logistic(1.3 * theta));
    header.expectedScoreDensity[j] = static_cast<float>(density / (0.3 + 0.1 * items.size()));
    header.arcLengthPoints[j] = static_cast<float>(10.0 + 3.0 * theta + 0.1 * theta * theta * theta);
    header.arcLengthDensity[j] = static_cast<float>(density / 3.1);
    header.expectedTotalMilli[j] = std::round(1000.0f * header.expectedScorePoints[j]);
    header.totalVarianceMilli[j] = static_cast<float>(200 + j);
    header.testInformation[j] = static_cast<float>(4.0 * density + 0.01 * j);
    // The second curve starts right after the n values of the first, so the array needs room for
    // 2n.
    header.testInformation[n + j] = static_cast<float>(0.8 * density + 0.001 * j);
  }
  header.expectedScoreReference = {0.7f, 1.9f, 2.5f, 3.1f, 4.2f};
  header.arcLengthReference = {5.0f, 8.1f, 10.0f, 11.9f, 15.0f};

  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemPlan& plan = items[i];
    QVItems item;
    item.label = plan.label;
    item.itemType = plan.type;
    item.optionCount = static_cast<std::int32_t>(plan.options.size());
    item.keyOption = plan.key;
    item.biserial = 0.3f + 0.01f * static_cast<float>(i);
    // Nine difficulties from -1 to 1 take turns, so items 0 and 9 share one; the terms with i
    // below keep their scores apart.
    const double difficulty = -1.0 + 0.25 * static_cast<double>(i % 9);
    for (int j = 0; j < n; ++j) {
      const double theta = header.normalPoints[j];
      item.expectedItemScore[j] = static_cast<float>(logistic(1.7 * (theta - difficulty)) + 0.001 * i);
      item.expectedScoreError[j] = static_cast<std::int32_t>(20 + 2 * i + j % 13);
    }
    records.items.push_back(item);

    const int count = static_cast<int>(plan.options.size());
    for (int o = 0; o < count; ++o) {
      const OptionPlan& optionPlan = plan.options[o];
      QVOptions option;
      option.label = optionPlan.label;
      option.code = optionPlan.code;
      option.optionAux = optionPlan.aux;
      option.weight = optionPlan.weight;
      for (int j = 0; j < n; ++j) {
        const double theta = header.normalPoints[j];
        const double right = logistic(1.7 * (theta - difficulty));
        // In an item not of type 'M', the last option takes the place of the key.
        const bool key = plan.type == 'M' ? o == plan.key : o == count - 1;
        // With 4 options and right = 0.7, the others get 0.1 each. max keeps the divisor above
        // zero when there is a single option.
        const double share = key ? right : (1.0 - right) / std::max(1, count - 1);
        option.curve[j] = static_cast<std::int32_t>(1000.0 * share) + static_cast<std::int32_t>(i % 3);
        // Shifts the smooth value by -20 to 20 but not below 0: j = 3 and o = 2 give 27 - 20 = 7.
        option.binnedCurve[j] = std::max(0, option.curve[j] + (j * 7 + o * 3) % 41 - 20);
      }
      for (int k = 0; k < 6; ++k) {
        // Item 2, option 3 and k = 0 give 2.3123.
        option.quadCoefficients[k] = static_cast<float>(i) + 0.1f * static_cast<float>(o) + 0.0123f * static_cast<float>(k + 1);
      }
      records.options.push_back(option);
    }
    header.optionTotal += count;
  }
  return records;
}

}  // namespace marlowen::testing
