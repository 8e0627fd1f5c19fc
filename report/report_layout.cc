/*
 * Turns an item's index and the item count into a padded stem: item 6 of 1200 gives "item-0007".
 */
#include "report/report_layout.h"

#include <algorithm>

namespace marlowen {

std::string itemStem(std::size_t item, std::size_t itemCount) {
  const std::size_t width = std::max<std::size_t>(3, std::to_string(itemCount).size());
  std::string number = std::to_string(item + 1);
  if (number.size() < width) number.insert(0, width - number.size(), '0');
  return "item-" + number;
}

}  // namespace marlowen
