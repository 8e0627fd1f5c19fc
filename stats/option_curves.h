#pragma once

#include <functional>
#include <span>
#include <string>

#include "project/qv_items.h"
#include "project/qv_options.h"
#include "project/response_data.h"
#include "stats/kernel_weights.h"

namespace marlowen {

// Estimates every option's characteristic curve at the display values
// `theta`: the proportion of each display bin's examinees (by `normalScores`)
// who chose the option (`binnedCurve`), smoothed with `kernel` (`curve`), both
// rescaled across the item's options to sum to about 1000 at each display
// value. With `monotoneRightAnswer`, the key option's curve of every
// multiple-choice item is made non-decreasing. Reads the response data
// `dataPath` once; `items` and `options` hold every item and option, options
// item after item. Returns the data file's status; the curves are stored only
// when it is ok. `afterBlock` is called between blocks of the file.
DataStatus buildOptionCurves(std::span<const float> theta, std::span<const float> normalScores,
                             const KernelWeights& kernel, bool monotoneRightAnswer,
                             std::span<const QVItems> items, std::span<QVOptions> options,
                             const std::string& dataPath,
                             const std::function<void()>& afterBlock = {});

}  // namespace marlowen
