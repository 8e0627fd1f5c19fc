#pragma once

#include <algorithm>
#include <vector>

#include "project/project_items.h"
#include "stats/curve_table.h"

namespace marlowen::testing {

// Two items on the grid -1, 0, 1, 2: options '1' (weight 1) and '0'; and
// options 'x' (weight 1), 'y', 'x' (weight 2), two of them sharing a code;
// with smoothed curves that give the expected total score 0.2, 0.8, 1.3, 1.6
// along the grid. For targets that link the statistics library.
struct TwoItemCurves {
  std::vector<float> theta{-1.0f, 0.0f, 1.0f, 2.0f};
  std::vector<QVItems> items{2};
  std::vector<QVOptions> options{5};
  CurveTable<int> curves{5, 4};

  TwoItemCurves() {
    items[0].optionCount = 2;
    items[0].keyOption = 0;
    items[1].itemType = 'S';
    items[1].optionCount = 3;
    const char codes[] = {'1', '0', 'x', 'y', 'x'};
    const float weights[] = {1, 0, 1, 0, 2};
    const std::vector<int> rows[] = {
        {200, 500, 400, 100}, {800, 500, 600, 900}, {0, 100, 300, 500}, {1000, 800, 400, 0}, {0, 100, 300, 500}};
    for (int j = 0; j < 5; ++j) {
      options[j].code = codes[j];
      options[j].weight = weights[j];
      std::copy(rows[j].begin(), rows[j].end(), curves.row(j).begin());
    }
  }
  ProjectItems view() const { return ProjectItems(items, options); }
};

}  // namespace marlowen::testing
