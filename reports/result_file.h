#pragma once

#include <ctime>
#include <span>
#include <string>

#include "project/qv_items.h"
#include "project/qv_options.h"
#include "project/qv_scale.h"

namespace marlowen {

// The text of the main result file of a project analysed on `displayCount`
// display points, stamped with `localTime`: the display scales and their
// densities, the test information, the reference values, every item's and
// option's fitted parameters and curves, and the standard errors. `options`
// holds the options of all items, item after item.
std::string resultFileText(const QVScale& header, std::span<const QVItems> items,
                           std::span<const QVOptions> options, int displayCount,
                           const std::tm& localTime);

// Writes resultFileText(...) with the current local time to `path`,
// replacing an existing file. False when the file cannot be created or
// written in full.
bool writeResultFile(const QVScale& header, std::span<const QVItems> items,
                     std::span<const QVOptions> options, int displayCount,
                     const std::string& path);

}  // namespace marlowen
