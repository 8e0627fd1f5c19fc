// A whole batch run on a small project made from the fuzzer's bytes: the
// first bytes choose the counts, the items with their options, codes and
// weights, the header's display count and the option texts; the rest are the
// answers. The project is written with the record layer, the run answers
// every question Yes, and its work is the analysis, the analysis with the
// examinee file, or the smoothing suggestion. It must end without a fault; a
// run that did not finish, and any suggestion, must leave the project file as
// it was.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/batch_run.h"
#include "cli/command_line.h"
#include "project/project_file.h"
#include "project/project_write.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"

namespace marlowen::fuzzing {
namespace {

// A text for a number option: mostly one of a few telling values, otherwise
// the fuzzer's own text.
std::string numberText(FuzzBytes& bytes, std::initializer_list<const char*> telling) {
  const int choice = bytes.number(0, static_cast<int>(telling.size()));
  if (choice < static_cast<int>(telling.size())) return telling.begin()[choice];
  return bytes.text(10);
}

ProjectRecords projectFrom(FuzzBytes& bytes, const std::string& dataFileBase) {
  ProjectRecords records;
  QVScale& header = records.header;
  header.versionMajor = QVScale::requiredMajor;
  header.versionMinor = QVScale::requiredMinor;
  header.dataFileBase = dataFileBase;
  header.subjectCount = bytes.number(0, 60);
  header.itemCount = bytes.number(0, 6);
  header.displayCount = bytes.number(1, maxDisplayCount);
  for (int i = 0; i < header.itemCount; ++i) {
    QVItems& item = records.items.emplace_back();
    item.itemType = bytes.flag() ? 'M' : 'S';
    item.optionCount = bytes.number(0, maxOptionsPerItem);
    item.keyOption = bytes.number(0, maxOptionsPerItem - 1) % std::max(item.optionCount, 1);
    for (int k = 0; k < item.optionCount; ++k) {
      QVOptions& option = records.options.emplace_back();
      option.code = static_cast<char>(bytes.byte());
      option.weight = bytes.flag() ? bytes.real() : static_cast<float>(bytes.number(-4, 8));
    }
  }
  header.optionTotal = static_cast<std::int32_t>(records.options.size());
  return records;
}

CommandLine commandLineFrom(FuzzBytes& bytes) {
  CommandLine line;
  OptionsAnswer& answer = line.options;
  answer.texts.displayCount = numberText(bytes, {"51", "3", "101", "11", "2"});
  answer.texts.smoothing = numberText(bytes, {"0.50", "0.05", "3", "1e-5", "1e30", "0.01"});
  answer.texts.lowerLimit = numberText(bytes, {"-2.5", "-5", "0", "-40", "1e-7", "-1e30"});
  answer.texts.upperLimit = numberText(bytes, {"2.5", "5", "1e-7", "40", "-2.5", "1e30"});
  answer.inputScores = bytes.flag();
  answer.monotone = bytes.flag();
  const int work = bytes.number(0, 2);
  line.examineeScores = work == 1;
  line.itemStatistics = work == 1;
  line.suggestSmoothing = work == 2;
  return line;
}

// Score file records for `count` examinees with small whole scores.
std::string scoreFileFrom(FuzzBytes& bytes, int count) {
  std::string text = "scores\nid one score two\n";
  for (int e = 0; e < count; ++e) {
    text += std::to_string(e + 1) + " 0 " + std::to_string(bytes.number(-5, 50)) + " 0\n";
  }
  return text;
}

}  // namespace
}  // namespace marlowen::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marlowen;
  using namespace marlowen::fuzzing;
  static const testing::TempDir dir;
  const std::string projectPath = dir.file("p.qv");

  FuzzBytes bytes(data, size);
  const ProjectRecords records = projectFrom(bytes, dir.file("p"));
  testing::ScriptedInterface ui;
  ui.listPath = dir.file("list.txt");
  const CommandLine line = commandLineFrom(bytes);
  ui.options = line.options;
  ui.yesNoAnswers.assign(8, true);
  testing::writeFile(ui.listPath, projectPath + " remark\n");
  testing::writeFile(dir.file("p.abi"), scoreFileFrom(bytes, records.header.subjectCount));
  testing::writeFile(dir.file("p.exo"), bytes.rest());
  std::filesystem::remove(dir.file("p.out"));
  std::filesystem::remove(dir.file("p.prb"));
  for (const char* companion : {"p-examinees.csv", "p-items.csv", "p-options.csv"}) {
    std::filesystem::remove(dir.file(companion));
  }
  fuzzCheck(writeNewProject(projectPath, records), "the project can be written");
  const std::string before = testing::readFile(projectPath);

  AnalysisSettings settings;
  std::ostringstream tables;
  const RunOutcome outcome = runBatch(ui, settings, batchWorkOf(line, tables));
  const bool finished = outcome == RunOutcome::finished || outcome == RunOutcome::finishedWithMissingFiles;
  if (finished && !line.suggestSmoothing) {
    ProjectRecords written;
    fuzzCheck(readProject(projectPath, ProjectAccess::readOnly, written).ok(), "the results read back");
    fuzzCheck(written.header.resultsPresent, "the project holds results");
  } else {
    fuzzCheck(testing::readFile(projectPath) == before,
              "a run that did not finish, or only suggested, leaves the project as it was");
  }
  return 0;
}
