#pragma once

#include <istream>
#include <string>
#include <vector>

#include "project/qv_items.h"
#include "project/qv_options.h"
#include "project/qv_scale.h"
#include "project/record_status.h"

namespace marlowen {

// The records of one project file: the header, every item, and every item's
// options, item after item.
struct ProjectRecords {
  QVScale header;
  std::vector<QVItems> items;
  std::vector<QVOptions> options;
};

// Why a project file was refused, in the order a reader meets the causes.
enum class ProjectProblem {
  none,
  cannotOpen,
  notProjectFile,          // the identification text is missing
  headerUnreadable,        // see `ProjectRead::record`
  negativeSubjectCount,
  negativeItemCount,
  negativeOptionTotal,
  displayCountOutOfRange,  // not within 1..101
  itemUnreadable,          // item `index`: the file ends inside it
  negativeOptionCount,     // item `index`
  tooManyOptions,          // item `index`: more than 20
  keyNotAnOption,          // item `index`: a multiple-choice key outside its options
  optionTotalMismatch,     // the header's option total is not the items' sum
  optionUnreadable,        // option `index`: the file ends inside it
  weightNotFinite,         // item `index` has an option whose weight is infinite or NaN
  totalScoresTooFarApart,  // the weights allow total scores beyond the analysis' range
};

// How reading a project file ended.
struct ProjectRead {
  ProjectProblem problem = ProjectProblem::none;
  RecordStatus record = RecordStatus::ok;  // how the refused record's read ended
  int index = 0;                           // the item or option concerned, from 0

  bool ok() const { return problem == ProjectProblem::none; }
};

enum class ProjectAccess {
  readOnly,
  readWrite,  // the file must also open for writing, as it will be written back
};

// Reads the project file at `path` through one stream: the identification
// text, the header, every item and every option, checking each count before
// anything is sized with it, and then that the option weights keep every
// total score within what the analysis can hold (see project/score_limits.h). On success `records` holds the project; on a
// problem it holds what was read up to it.
ProjectRead readProject(const std::string& path, ProjectAccess access, ProjectRecords& records);

// The same for a project file's bytes in `in`, read from its start.
ProjectRead readProject(std::istream& in, ProjectRecords& records);

}  // namespace marlowen
