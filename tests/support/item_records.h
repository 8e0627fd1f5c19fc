#pragma once

#include <cassert>
#include <string>
#include <vector>

#include "project/project_items.h"

namespace marlowen::testing {

// Item and option records built in memory, for tests of the steps that read
// a project's items. For targets that link the project library.
struct ItemRecords {
  std::vector<QVItems> items;
  std::vector<QVOptions> options;

  // Adds an item of type `type` ('M' or a scale letter) whose options have
  // the answer codes `codes` and the weights `weights` (as many), the right
  // answer being option `key`.
  ItemRecords& add(char type, int key, const std::string& codes, const std::vector<float>& weights) {
    assert(codes.size() == weights.size());
    QVItems& item = items.emplace_back();
    item.itemType = type;
    item.keyOption = key;
    item.optionCount = static_cast<std::int32_t>(codes.size());
    for (std::size_t j = 0; j < codes.size(); ++j) {
      QVOptions& option = options.emplace_back();
      option.code = codes[j];
      option.weight = weights[j];
    }
    return *this;
  }
  // A multiple-choice item: weight 1 for the key, 0 for the others.
  ItemRecords& addMultipleChoice(const std::string& codes, int key) {
    std::vector<float> weights(codes.size(), 0.0f);
    weights[key] = 1.0f;
    return add('M', key, codes, weights);
  }

  // The view of the records; valid while they are not changed.
  ProjectItems view() const { return ProjectItems(items, options); }
};

}  // namespace marlowen::testing
