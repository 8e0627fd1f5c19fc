#include "analysis/analysis_options.h"

#include <cmath>

#include "project/project_format.h"
#include "stats/display_grid.h"

namespace marlowen {

std::string checkOptions(const AnalysisOptions& options) {
  if (options.requestedDisplayCount < 1) return "Number of display values is not positive.";
  if (options.requestedDisplayCount > maxDisplayCount) {
    return "Number of display values > " + std::to_string(maxDisplayCount);
  }
  if (options.smoothing <= 0) return "Smoothing parameter is not positive.";
  // The slopes and the arc length need three points; the smoothing needs a
  // finite bandwidth and a strictly increasing grid.
  if (options.requestedDisplayCount < 3) return "Number of display values is less than 3.";
  if (!std::isfinite(options.smoothing)) return "Smoothing parameter is not a finite number.";
  if (!(options.lowerLimit < options.upperLimit)) return "Lower limit is not below upper limit.";
  if (!gridIsIncreasing(buildDisplayGrid(options.lowerLimit, options.upperLimit,
                                         options.requestedDisplayCount))) {
    return "Limits do not give increasing display values.";
  }
  return {};
}

}  // namespace marlowen
