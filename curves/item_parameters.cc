/*
 * Walks the items in order and appends one entry for each, empty or fitted, so the result can be
 * indexed by item number.
 */
#include "curves/item_parameters.h"

#include <span>

#include "curves/three_parameter_logistic.h"
#include "project/project_items.h"

namespace marlowen {

std::vector<ItemLogistic> threeParameterLogistics(const ProjectRecords& records) {
  const ProjectItems items(records.items, records.options);
  const auto count = static_cast<std::size_t>(records.header.displayCount);
  // Grid and curve are both cut to displayCount values to pair up point by point; the count must
  // not exceed either's length.
  const auto grid = std::span(records.header.normalPoints).first(count);
  std::vector<ItemLogistic> logistics;
  logistics.reserve(items.size());
  for (const ItemView& item : items) {
    if (!item.multipleChoice()) {
      logistics.emplace_back();
      continue;
    }
    const auto& keyCurve = item.options[static_cast<std::size_t>(item.key())].curve;
    logistics.emplace_back(fitThreeParameterLogistic(std::span(keyCurve).first(count), grid));
  }
  return logistics;
}

}  // namespace marlowen
