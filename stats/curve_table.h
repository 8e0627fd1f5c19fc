#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

namespace marlowen {

// Curves over the display values, one row of `displayCount` values for each
// item or option of a project, in project order.
template <typename T>
class CurveTable {
 public:
  CurveTable() = default;
  CurveTable(std::size_t rows, int displayCount)
      : displayCount_(displayCount), values_(rows * static_cast<std::size_t>(displayCount)) {}

  int displayCount() const { return displayCount_; }
  std::size_t rowCount() const { return displayCount_ == 0 ? 0 : values_.size() / displayCount_; }

  std::span<T> row(std::size_t r) {
    assert(r < rowCount());
    return {values_.data() + r * displayCount_, static_cast<std::size_t>(displayCount_)};
  }
  std::span<const T> row(std::size_t r) const {
    assert(r < rowCount());
    return {values_.data() + r * displayCount_, static_cast<std::size_t>(displayCount_)};
  }
  // Rows `first` .. `first + count - 1` laid end to end.
  std::span<T> block(std::size_t first, std::size_t count) {
    assert(first + count <= rowCount());
    return {values_.data() + first * displayCount_, count * displayCount_};
  }
  std::span<const T> block(std::size_t first, std::size_t count) const {
    assert(first + count <= rowCount());
    return {values_.data() + first * displayCount_, count * displayCount_};
  }

 private:
  int displayCount_ = 0;
  std::vector<T> values_;
};

}  // namespace marlowen
