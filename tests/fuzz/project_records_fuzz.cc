// The project-file readers on any bytes: they must refuse or accept without
// a fault, and a project they accept must be usable by the analysis and
// write back records that read again to the very same bytes.
#include <cstdint>
#include <sstream>
#include <string>

#include "project/project_file.h"
#include "project/project_items.h"
#include "project/project_write.h"
#include "tests/fuzz/fuzz_check.h"

namespace marlowen::fuzzing {
namespace {

// The identification text, its NUL byte and the records, as a project file.
std::string projectFileBytes(const ProjectRecords& records) {
  std::ostringstream out;
  out << magicLine << '\0';
  fuzzCheck(writeRecords(out, records), "accepted records can be written");
  return out.str();
}

}  // namespace
}  // namespace marlowen::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marlowen;
  using namespace marlowen::fuzzing;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ProjectRecords records;
  if (!readProject(in, records).ok()) return 0;
  const ProjectItems items(records.items, records.options);
  fuzzCheck(items.optionTotal() == records.options.size(), "the view holds every option");

  const std::string written = projectFileBytes(records);
  std::istringstream again(written);
  ProjectRecords reread;
  fuzzCheck(readProject(again, reread).ok(), "written records read again");
  fuzzCheck(projectFileBytes(reread) == written, "records read again write the same bytes");
  return 0;
}
