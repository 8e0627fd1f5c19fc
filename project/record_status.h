#pragma once

namespace marlowen {

// How reading one record of a project file ended.
enum class RecordStatus {
  ok,
  versionTooOld,          // header: a version below 98.316
  endsEarly,              // the file ends inside the record
  optionCountOutOfRange,  // item: an option count outside 0..20
};

}  // namespace marlowen
