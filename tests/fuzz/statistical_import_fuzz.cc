// The import of statistical data files on any bytes, as each of the formats
// ReadStat reads: whatever the file holds, an import without errors stores
// one byte per examinee and item, each omitted or one of its item's codes.
#include <cstdint>
#include <sstream>
#include <string>

#include "import/statistical_import.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/imported_answers_check.h"
#include "tests/support/project_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marlowen;
  using namespace marlowen::fuzzing;
  static const testing::TempDir dir;
  const std::string path = dir.file("answers.data");

  FuzzBytes bytes(data, size);
  ImportRequest request;
  request.layout = RawLayout::statistical;
  constexpr StatisticalFormat formats[] = {StatisticalFormat::spss, StatisticalFormat::spssPortable,
                                           StatisticalFormat::stata, StatisticalFormat::sas};
  request.statisticalFormat = formats[bytes.number(0, 3)];
  request.rawName = path;
  request.defaultType = 'S';
  if (bytes.flag()) request.idColumns = {"1"};
  testing::writeFile(path, bytes.rest());

  std::stringstream answers;
  std::ostringstream ids;
  ImportProblems problems;
  const NewProject project = importStatisticalFile(path, request, answers, nullptr, &ids, nullptr, problems);
  if (problems.hasErrors()) return 0;
  const ProjectRecords& records = project.records;
  checkImportedAnswers(records, answers.str());
  return 0;
}
