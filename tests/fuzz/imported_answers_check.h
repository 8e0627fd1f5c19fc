#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_request.h"
#include "project/project_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace marlowen::fuzzing {

// The property every import that reported no error must have, whatever its
// input: the data file holds one byte per examinee and item, each omitted or
// one of its item's option codes. `stored` is the whole data file.
inline void checkImportedAnswers(const ProjectRecords& records, const std::string& stored) {
  fuzzCheck(stored.size() == static_cast<std::uint64_t>(records.header.subjectCount) *
                                 static_cast<std::uint64_t>(records.header.itemCount),
            "one answer byte per examinee and item");
  std::vector<std::string> codes;
  std::size_t option = 0;
  for (const QVItems& item : records.items) {
    std::string& itemCodes = codes.emplace_back();
    for (int k = 0; k < item.optionCount; ++k) itemCodes += records.options[option++].code;
  }
  for (std::size_t k = 0; k < stored.size(); ++k) {
    fuzzCheck(stored[k] == omittedAnswer || codes[k % codes.size()].find(stored[k]) != std::string::npos,
              "every answer byte is omitted or one of its item's codes");
  }
}

}  // namespace marlowen::fuzzing
