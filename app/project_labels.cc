/*
 * Builds the shown labels from the project's items, handing over a null pointer instead of table
 * items unless the table's status is read.
 */
#include "app/project_labels.h"

#include "project/companion_files.h"
#include "project/project_items.h"

namespace marlowen {

ShownLabels projectLabels(const ProjectSet& project) {
  const ProjectItems items(project.records.items, project.records.options);
  const LabelsTable table = readLabelsTable(project.companionPath("-labels.csv"), items);
  return shownLabels(items, table.status == CompanionStatus::read ? &table.items : nullptr);
}

}  // namespace marlowen
