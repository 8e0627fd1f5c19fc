#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "project/qv_items.h"
#include "project/qv_options.h"

namespace marlowen {

// One item with its options, as the analysis steps read it.
struct ItemView {
  const QVItems* record = nullptr;
  std::span<const QVOptions> options;
  std::size_t firstOption = 0;  // index of options[0] among all of the project's options

  int optionCount() const { return static_cast<int>(options.size()); }
  // One right answer (type 'M'); every other type letter makes a scale item.
  bool multipleChoice() const { return record->isMultipleChoice(); }
  // The index of the right answer among the item's options; multiple choice only.
  int key() const { return record->keyOption; }
};

// The one read-only view of a project's items, each with its options, that
// every step of the analysis shares. It refers to the records and copies
// nothing of them: they must outlive it and keep their option counts.
class ProjectItems {
 public:
  // Requires every option count non-negative, their sum equal to
  // `options.size()`, and every multiple-choice key one of its item's
  // options, as reading a project file checks.
  ProjectItems(std::span<const QVItems> items, std::span<const QVOptions> options);

  std::size_t size() const { return items_.size(); }
  std::size_t optionTotal() const { return optionTotal_; }
  const ItemView& operator[](std::size_t item) const { return items_[item]; }
  std::vector<ItemView>::const_iterator begin() const { return items_.begin(); }
  std::vector<ItemView>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<ItemView> items_;
  std::size_t optionTotal_ = 0;
};

}  // namespace marlowen
