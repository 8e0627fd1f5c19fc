#pragma once

#include <vector>

#include "analysis/analysis_options.h"

namespace marlowen {

// What one batch run owns from the options dialog to its end: the checked
// options and the standard-normal display grid that every project of the run
// is analysed on. The batch run fills it once the options are checked; the
// program keeps it from one run to the next.
struct RunSettings {
  AnalysisOptions options;
  std::vector<float> normalDisplayValues;

  int displayCount() const { return static_cast<int>(normalDisplayValues.size()); }
};

}  // namespace marlowen
