/*
 * Reads a project in file order and stops at the first problem: identification text, header,
 * items, options, then the weights. Each count is checked before the next step relies on it. The
 * overload taking a path opens the file and hands the stream to the other one. After a refusal,
 * records keeps whatever had been read by then, so callers must look at the result first.
 */
#include "project/project_file.h"

#include <fstream>

#include "project/project_checks.h"

namespace marlowen {
namespace {

ProjectRead refused(ProjectProblem problem, RecordStatus record = RecordStatus::ok, int index = 0) {
  return {problem, record, index};
}

}  // namespace

ProjectRead readProject(std::istream& in, ProjectRecords& records) {
  records = ProjectRecords{};
  if (!hasIdentificationText(in)) return refused(ProjectProblem::notProjectFile);
  if (RecordStatus status = records.header.fileget(in); status != RecordStatus::ok) {
    return refused(ProjectProblem::headerUnreadable, status);
  }
  if (ProjectProblem problem = checkHeaderCounts(records.header); problem != ProjectProblem::none) {
    return refused(problem);
  }
  // Records are read one by one, so a count the file cannot back up fails at
  // its end instead of sizing anything.
  for (int i = 0; i < records.header.itemCount; ++i) {
    // The reference is used within this pass only, since the next emplace_back may move the items.
    QVItems& item = records.items.emplace_back();
    const RecordStatus status = item.fileget(in);
    // Only an early end stops the read here; with any other status the item still goes through
    // checkItem.
    if (status == RecordStatus::endsEarly) return refused(ProjectProblem::itemUnreadable, status, i);
    if (ProjectProblem problem = checkItem(item); problem != ProjectProblem::none) {
      return refused(problem, status, i);
    }
  }
  if (ProjectProblem problem = checkOptionTotal(records.header, records.items);
      problem != ProjectProblem::none) {
    return refused(problem);
  }
  // The total now equals the sum over items really read, each with at most 20 options, so two
  // items reserve room for 40 at most.
  records.options.reserve(records.header.optionTotal);
  for (int k = 0; k < records.header.optionTotal; ++k) {
    // Stricter than for items: any status but ok refuses the project, with the option's position
    // in the whole list.
    if (RecordStatus status = records.options.emplace_back().fileget(in); status != RecordStatus::ok) {
      return refused(ProjectProblem::optionUnreadable, status, k);
    }
  }
  int item = 0;
  if (ProjectProblem problem = checkWeights(ProjectItems(records.items, records.options), item);
      problem != ProjectProblem::none) {
    return refused(problem, RecordStatus::ok, item);
  }
  return {};
}

ProjectRead readProject(const std::string& path, ProjectAccess access, ProjectRecords& records) {
  records = ProjectRecords{};
  const auto mode = access == ProjectAccess::readWrite ? std::ios::in | std::ios::out : std::ios::in;
  // Opening with in and out together does not create a missing file, so a wrong path fails here.
  std::fstream in(path, mode | std::ios::binary);
  if (!in.good()) {
    // A file that opens only for reading is still told apart from one that
    // is no project file at all.
    std::ifstream readable(path, std::ios::binary);
    const bool foreign = readable.good() && !hasIdentificationText(readable);
    return refused(foreign ? ProjectProblem::notProjectFile : ProjectProblem::cannotOpen);
  }
  return readProject(in, records);
}

}  // namespace marlowen
