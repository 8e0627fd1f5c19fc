#pragma once

#include <span>
#include <string>

#include "plots/chart.h"

namespace marlowen {

// The observed distribution of the test scores `scores` as a histogram
// outline: the number of examinees per score when the scores take at most
// 101 distinct values (whole scores, as a test mostly has), otherwise per
// one of 50 equal intervals from the lowest to the highest score; every bar
// centred on its score or interval. Titled "Observed test scores" with
// `subtitle` below; `criterion` names the scores on the horizontal axis.
Chart scoreDistributionChart(std::span<const float> scores, const std::string& subtitle,
                             const std::string& criterion);

}  // namespace marlowen
