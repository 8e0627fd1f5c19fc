#pragma once

#include <string>
#include <vector>

#include "marlowen/analysis.h"
#include "project/project_file.h"

namespace marlowen::library {

// The records of a project holding `items` for `examinees` examinees and
// `displayCount` display values, as an import would make them: the header
// counts, an item record per item ('M' or 'S') and an option record per
// option. Returns the message the batch run would give for a project file
// holding these items (too many options, a key that is not an option, weights
// that are not finite or allow total scores the analysis cannot hold), or
// for options and codes that do not match; empty when the records are fit
// for an analysis.
std::string itemRecords(const std::vector<Item>& items, std::size_t examinees, int displayCount,
                        ProjectRecords& records);

// The items of `records`, labels and option labels without the blanks that
// fill their fields.
std::vector<Item> itemsOf(const ProjectRecords& records);

}  // namespace marlowen::library
