#pragma once

#include <vector>

#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"

namespace marlowen {

// The test-level functions of a project, one value per display value.
struct TestFunctions {
  std::vector<int> expectedTotal;    // thousandths
  std::vector<int> totalVariance;    // thousandths
  std::vector<float> expectedSlope;
  std::vector<float> expectedDensity;
  std::vector<float> expectedScoreValues;  // expectedTotal in score units
  float expectedMean = 0.0f;
  float expectedSD = 0.0f;
};

// Computes the arc-length scale, fits every item on both scales, computes the
// test information, stores them in the records and writes the ".out" and
// ".prb" result files. Asks whether to go on when a variance is negative or a
// result file cannot be written. The progress moves to 70 and 80.
Step reportProject(RunInterface& ui, const TestFunctions& functions, ProjectSet& project);

}  // namespace marlowen
