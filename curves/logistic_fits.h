#pragma once

#include <array>
#include <vector>

#include "curves/logistic_quadratic.h"
#include "project/project_items.h"
#include "stats/curve_table.h"

namespace marlowen {

// The fitted summaries of every item's option curves.
struct ItemFits {
  enum class Failure {
    none,
    standardNormal,  // some item's fit on the standard-normal scale failed
    expectedScore,   // some item's fit on the expected-score scale failed
  };
  Failure failure = Failure::none;
  // Logistic-quadratic coefficients of every option, on each scale.
  std::vector<QuadCoefficients> standardNormal;
  std::vector<QuadCoefficients> expectedScore;
  // Three-parameter logistic a, b, c of every item; 0, 0, 0 for scale items.
  std::vector<std::array<float, 3>> logistic3;
};

// Fits every item in turn, first on `standardNormal` (the display grid,
// location 0 and spread 1), then on `expectedScore`, and a multiple-choice
// item's right-answer curve with the three-parameter logistic model. Stops at
// the first fit that fails and says which scale it was on; the results are
// then incomplete.
ItemFits fitItems(const ProjectItems& items, const CurveTable<int>& smoothed,
                  const FitScale& standardNormal, const FitScale& expectedScore);

}  // namespace marlowen
