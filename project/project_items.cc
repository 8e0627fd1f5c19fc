/*
 * Cuts the project's flat option array into one span per item, using a running sum of the option
 * counts as each item's start.
 */
#include "project/project_items.h"

#include <cassert>

namespace marlowen {

ProjectItems::ProjectItems(std::span<const QVItems> items, std::span<const QVOptions> options)
    : optionTotal_(options.size()) {
  items_.reserve(items.size());
  std::size_t first = 0;
  for (const QVItems& item : items) {
    assert(item.optionCount >= 0 && first + item.optionCount <= options.size());
    assert(!item.isMultipleChoice() || (item.keyOption >= 0 && item.keyOption < item.optionCount));
    // With option counts 4, 0 and 3, `first` is 0, 4 and 4: an item without options gets an empty
    // span and shares its start with the next item.
    items_.push_back({&item, options.subspan(first, static_cast<std::size_t>(item.optionCount)), first});
    first += static_cast<std::size_t>(item.optionCount);
  }
  assert(first == options.size());
}

}  // namespace marlowen
