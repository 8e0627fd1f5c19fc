#pragma once

#include <cassert>
#include <vector>

#include "stats/curve_table.h"

namespace marlowen::testing {

// A curve table of the given rows, all of one length. For targets that link
// the statistics library.
template <typename T>
CurveTable<T> curveTableOf(const std::vector<std::vector<T>>& rows) {
  const int displayCount = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  CurveTable<T> table(rows.size(), displayCount);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    assert(static_cast<int>(rows[r].size()) == displayCount);
    std::copy(rows[r].begin(), rows[r].end(), table.row(r).begin());
  }
  return table;
}

}  // namespace marlowen::testing
