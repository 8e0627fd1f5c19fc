/*
 * Builds a benchmark project in three steps: the item and option records in memory, then a data
 * file of simulated answers, then the project file and a one-line list file. The records come
 * first because the simulator takes its option counts, keys and codes from them. Finished projects
 * stay in a map for the life of the process, so benchmarks that ask for the same size share one.
 */
#include "bench/synthetic_project.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "project/project_write.h"
#include "tests/support/synthetic_project.h"

namespace marlowen::bench {
namespace {

constexpr int optionsPerItem = 4;

ProjectRecords multipleChoiceRecords(std::uint64_t examinees, int itemCount, const std::string& base) {
  ProjectRecords records;
  QVScale& header = records.header;
  header.versionMajor = QVScale::requiredMajor;
  header.versionMinor = QVScale::requiredMinor;
  header.subjectCount = static_cast<std::int32_t>(examinees);
  header.itemCount = itemCount;
  header.optionTotal = itemCount * optionsPerItem;
  header.displayCount = 51;
  header.smoothing = 0.5f;
  header.dataFileBase = base;
  for (int i = 0; i < itemCount; ++i) {
    QVItems& item = records.items.emplace_back();
    item.optionCount = optionsPerItem;
    item.keyOption = i % optionsPerItem;
    for (int k = 0; k < optionsPerItem; ++k) {
      // Options of all items go into one flat vector in item order, so those of item i start at
      // index 4 * i. Item 5 has key 5 % 4 = 1, so its option '2' gets weight 1 and the others 0.
      QVOptions& option = records.options.emplace_back();
      option.code = static_cast<char>('1' + k);
      option.weight = k == item.keyOption ? 1.0f : 0.0f;
    }
  }
  return records;
}

// The answers of the tests' simulated examinees, streamed to `path`.
void writeAnswers(const std::string& path, std::uint64_t examinees, const ProjectRecords& records) {
  std::vector<testing::ItemPlan> plans;
  const ProjectItems items(records.items, records.options);
  for (const ItemView& item : items) {
    testing::ItemPlan& plan = plans.emplace_back(testing::multipleChoiceItem(item.optionCount(), item.key()));
    // The plan takes over the codes of the records, so that the answers written are codes the
    // project knows.
    for (int k = 0; k < item.optionCount(); ++k) plan.options[k].code = item.options[k].code;
  }
  testing::ExamineeSimulator simulator(plans, 1);
  std::ofstream out(path, std::ios::binary);
  std::string block;
  for (std::uint64_t e = 0; e < examinees; ++e) {
    simulator.next(block);
    // Writing out at 4 MiB keeps memory bounded for any number of examinees; with 50 items of one
    // byte each that is every 83,887 examinees.
    if (block.size() >= (4u << 20)) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  // The remainder that never reached the block size.
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

}  // namespace

const SyntheticProject& syntheticProject(std::uint64_t examinees, int itemCount) {
  // A map does not move its elements on insertion, so references returned earlier stay valid as
  // further sizes are added.
  static std::map<std::pair<std::uint64_t, int>, SyntheticProject> made;
  SyntheticProject& project = made[{examinees, itemCount}];
  if (!project.projectPath.empty()) return project;

  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() /
                          ("marlowen-bench-" + std::to_string(examinees) + "x" + std::to_string(itemCount));
  fs::create_directories(folder);
  const std::string base = (folder / "p").string();
  project.examinees = examinees;
  project.projectPath = base + ".qv";
  project.dataPath = base + ".exo";
  project.listPath = (folder / "list.txt").string();
  project.records = multipleChoiceRecords(examinees, itemCount, base);
  // The answers are kept from an earlier run of the same size; the project
  // file is written anew, as an analysis rewrites it.
  std::error_code error;
  // A missing file gives the error value of file_size, the largest integer, which differs from the
  // expected size and so leads to writing. For 100,000 examinees and 50 items 5,000,000 bytes are
  // expected. Only the length is compared, not the content.
  if (fs::file_size(project.dataPath, error) != examinees * static_cast<std::uint64_t>(itemCount)) {
    writeAnswers(project.dataPath, examinees, project.records);
  }
  writeNewProject(project.projectPath, project.records);
  std::ofstream(project.listPath) << project.projectPath << "\n";
  return project;
}

}  // namespace marlowen::bench
