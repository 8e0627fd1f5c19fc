#pragma once

#include <cstdint>
#include <string>

#include "project/project_file.h"
#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen::bench {

// A large project on disk for the benchmarks: `itemCount` multiple-choice
// items of four options coded '1'..'4' (the right answer of item i is option
// i % 4), answered by the tests' simulated examinees (ExamineeSimulator).
// The project file, its data file and a list file naming the project are
// written once per size, streamed, into a folder of the temporary
// directory, and kept there for later runs.
struct SyntheticProject {
  std::string projectPath;
  std::string dataPath;
  std::string listPath;
  std::uint64_t examinees = 0;
  ProjectRecords records;  // as written, before any analysis

  ProjectItems view() const { return ProjectItems(records.items, records.options); }
  ResponseFile responses() const { return ResponseFile(dataPath, examinees, records.items.size()); }
};

// The project of `examinees` x `itemCount`, made on first use.
const SyntheticProject& syntheticProject(std::uint64_t examinees, int itemCount);

}  // namespace marlowen::bench
