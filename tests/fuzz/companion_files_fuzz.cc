// The companion files of a project on any text: a labels table is read only
// when it describes every option of the project in order, an ids file only
// when it holds a row of the header's width for every examinee; a refusal
// says why and keeps nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "project/companion_files.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/project_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marlowen;
  using namespace marlowen::fuzzing;
  static const testing::TempDir dir;
  const std::string path = dir.file("p-companion.csv");

  FuzzBytes bytes(data, size);
  // Two items: A B C, and 1 2.
  std::vector<QVItems> items(2);
  items[0].optionCount = 3;
  items[1].optionCount = 2;
  std::vector<QVOptions> options(5);
  for (std::size_t k = 0; k < options.size(); ++k) options[k].code = "ABC12"[k];
  const ProjectItems view(items, options);
  const auto examinees = static_cast<std::size_t>(bytes.number(0, 8));
  testing::writeFile(path, bytes.rest());

  const LabelsTable labels = readLabelsTable(path, view);
  if (labels.status == CompanionStatus::read) {
    fuzzCheck(labels.items.size() == 2 && labels.items[0].options.size() == 3 && labels.items[1].options.size() == 2,
              "a labels table read describes every option");
    fuzzCheck(labels.items[0].options[2].code == 'C' && labels.items[1].options[0].code == '1',
              "a labels table read keeps the options' codes");
  } else {
    fuzzCheck(labels.items.empty() && !labels.problem.empty(), "a refused labels table says why and keeps nothing");
  }
  const ExamineeIds ids = readExamineeIds(path, examinees);
  if (ids.status == CompanionStatus::read) {
    fuzzCheck(ids.rows.size() == examinees, "an ids file read has a row per examinee");
  } else {
    fuzzCheck(ids.rows.empty() && !ids.problem.empty(), "a refused ids file says why and keeps nothing");
  }
  return 0;
}
