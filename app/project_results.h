#pragma once

#include <array>
#include <vector>

#include "app/run_settings.h"
#include "curves/arc_length.h"
#include "curves/logistic_fits.h"
#include "project/project_file.h"
#include "stats/curve_table.h"
#include "stats/expected_total.h"
#include "stats/option_curves.h"

namespace marlowen {

// Everything the analysis of one project computed, as its steps returned it.
struct ProjectResults {
  std::array<float, 5> scoreQuantiles{};
  OptionCurves curves;
  CurveTable<int> itemScoreErrors;
  ExpectedTotal expectedTotal;
  ExpectedScoreMoments moments;
  ArcLengthScale arcLength;
  ItemFits fits;
  std::vector<float> normalInformation;         // on the standard-normal scale
  std::vector<float> expectedScoreInformation;  // on the expected-score scale
};

// Puts the run's display count, smoothing parameter and grid and every result
// into the project's records, where the result file and the write-back read
// them. Only the first displayCount values of each array change (2 x
// displayCount of the test information); everything else keeps what was read.
void storeResults(const RunSettings& settings, const ProjectResults& results,
                  ProjectRecords& records);

}  // namespace marlowen
