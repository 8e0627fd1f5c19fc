#pragma once

#include "analysis/item_names.h"
#include "app/project_set.h"

namespace marlowen {

// The names and labels the batch's tables give `project`'s items and
// options: the full labels of the labels table the import wrote beside it
// (BASE-labels.csv, taken from the run's base folder) when it is there and
// fits the project, the project's own labels otherwise.
ShownLabels projectLabels(const ProjectSet& project);

}  // namespace marlowen
