#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "project/project_format.h"
#include "project/qv_scale.h"
#include "project/record_status.h"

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
  std::array<std::int32_t, maxOptionsPerItem> optionExtra{};  // kept as read
  std::array<float, QVScale::arrayLength> expectedItemScore{};
  std::array<std::int32_t, QVScale::arrayLength> expectedScoreError{};  // thousandths
  std::array<float, 3> logistic3{};  // a, b, c; not stored in the file

  bool isMultipleChoice() const { return itemType == 'M'; }

  // Reads one item record from `in`, which stands at its start, and leaves
  // `in` just behind it. Returns endsEarly when the stream ends inside the
  // record, and optionCountOutOfRange when the option count lies outside
  // 0..20 (then `optionCount` holds the value read and nothing after it is
  // read).
  RecordStatus fileget(std::istream& in);

  // Writes the record at the position of `out`, the first `optionCount`
  // entries of `optionExtra` included. Returns whether `out` took it.
  // Requires an option count within 0..20.
  bool fileput(std::ostream& out) const;
};

}  // namespace marlowen
