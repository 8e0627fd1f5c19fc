// The raw-answer import on any bytes, as CSV or fixed-width text, with its
// settings, a key and an item table made from the bytes too. It must report
// its problems without a fault, or make a project whose records read back,
// with one answer per examinee and item and a score file the analysis reads.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "import/answer_key.h"
#include "import/item_table.h"
#include "import/raw_import.h"
#include "project/project_file.h"
#include "project/project_write.h"
#include "project/score_file.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/imported_answers_check.h"
#include "tests/support/project_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marlowen;
  using namespace marlowen::fuzzing;
  static const testing::TempDir dir;

  FuzzBytes bytes(data, size);
  ImportRequest request;
  request.rawName = "raw";
  request.dataFileBase = "p";
  request.layout = bytes.flag() ? RawLayout::fixedWidth : RawLayout::csv;
  request.delimiter = ",;\t"[bytes.number(0, 2)];
  if (bytes.flag()) request.delimiter = 0;  // found from the header row
  if (bytes.flag()) request.idColumns = {bytes.text(12)};
  if (bytes.flag()) request.scoreColumn = bytes.text(12);
  request.labelChars = bytes.number(0, 8);
  request.linesPerExaminee = bytes.number(1, 3);
  request.countsInFirstLine = bytes.flag();
  request.itemCount = bytes.number(0, 12);
  request.defaultType = bytes.flag() ? 'M' : 'S';
  ImportProblems problems;
  if (bytes.flag()) request.key = keyFromText(bytes.text(24), "--key");
  if (bytes.flag()) {
    std::istringstream table(bytes.text(200));
    request.itemTable = readItemTable(table, "items", problems);
  }
  std::istringstream raw(bytes.rest());
  std::stringstream answers;
  std::ostringstream scores, ids;
  const ProjectRecords records = importRawAnswers(raw, request, answers, &scores, &ids, nullptr, problems).records;
  if (problems.hasErrors()) return 0;

  const QVScale& header = records.header;
  checkImportedAnswers(records, answers.str());
  std::ostringstream project;
  project << magicLine << '\0';
  fuzzCheck(writeRecords(project, records), "the new records can be written");
  std::istringstream again(project.str());
  ProjectRecords reread;
  fuzzCheck(readProject(again, reread).ok(), "the new project reads back");
  if (!scores.str().empty()) {
    testing::writeFile(dir.file("p.abi"), scores.str());
    std::vector<float> read(static_cast<std::size_t>(header.subjectCount));
    const ScoreFileResult result = readScoreFile(dir.file("p.abi"), read);
    fuzzCheck(result == ScoreFileResult::ok || result == ScoreFileResult::outOfLimits,
              "the score file holds a number for every examinee");
  }
  return 0;
}
