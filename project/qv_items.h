#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/run_settings.h"
#include "project/qv_scale.h"

namespace marlowen {

// One item record: how the item is scored, how many options it has, and its
// per-display-value results.
class QVItems {
 public:
  static constexpr std::size_t labelCapacity = 8;

  std::string label = std::string(labelCapacity, ' ');
  char itemType = 'M';  // 'M': one right answer; any other letter: a scale item
  std::int32_t optionCount = 1;
  std::int32_t keyOption = 1;  // index of the right answer among the item's options
  std::int32_t itemExtra = 0;  // not used; kept as read
  float biserial = 0.0f;       // printed, never computed
  std::array<std::int32_t, RunSettings::maxOptionsPerItem> optionExtra{};  // kept as read
  std::array<float, QVScale::arrayLength> expectedItemScore{};
  std::array<std::int32_t, QVScale::arrayLength> expectedScoreError{};  // thousandths
  std::array<float, 3> logistic3{};  // a, b, c; not stored in the file

  bool isMultipleChoice() const { return itemType == 'M'; }

  // Reads one item record at `position` (> 0). On success moves `position`
  // behind it and returns true. Returns false, leaving `position` alone, when
  // the file cannot be opened, ends inside the record, or holds an option count
  // outside 0..20 (then `optionCount` holds the value read and nothing after
  // it is read).
  bool fileget(const std::string& projectPath, std::int32_t& position);

  // Writes the record at `position` (at least 18), its first `optionCount`
  // entries of `optionExtra` included. Moves `position` behind it.
  bool fileput(const std::string& projectPath, std::int32_t& position) const;
};

}  // namespace marlowen
