// Two marlowen-batch runs started at the same moment on one list, as a double
// click or two scripts would start them. Each project is analysed by one run
// at a time: the other run refuses it before writing anything, so the folder
// always holds the project and result files of one whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// The files a run leaves, the clock lines left out.
struct Outputs {
  std::string project, quantiles, report;
  bool operator==(const Outputs&) const = default;
};

struct Folder {
  testing::TempDir dir;
  std::string project, answers;

  Folder() {
    const testing::ProjectPlan plan = testing::mixedProject(8, 4, 200, "a");
    project = testing::projectBytes(plan);
    answers = testing::simulateAnswers(plan.items, 200, 5);
    testing::writeFile(dir.file("list.txt"), "a.qv\n");
    reset();
  }
  void reset() const {
    testing::writeFile(dir.file("a.qv"), project);
    testing::writeFile(dir.file("a.exo"), answers);
    fs::remove(dir.file("a.out"));
    fs::remove(dir.file("a.prb"));
  }
  Outputs outputs() const {
    const auto text = [this](const char* name) {
      return fs::exists(dir.file(name)) ? testing::withoutClockLine(testing::readFile(dir.file(name))) : "";
    };
    return {testing::readFile(dir.file("a.qv")), text("a.out"), text("a.prb")};
  }
  std::vector<std::string> namesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The two runs differ in their number of display values, so every file
// shows which run wrote it.
const std::vector<std::string> runs[] = {{"--yes", "--display-values", "21", "list.txt"},
                                         {"--yes", "--display-values", "31", "list.txt"}};

TEST(ConcurrentRuns, OneRunPerProjectAndNeverAMixedFolder) {
  // What one run alone leaves, and one run after the other (a run keeps
  // some values the run before stored, so these differ).
  Folder folder;
  std::vector<Outputs> whole;
  for (const std::vector<int>& order : {std::vector<int>{0}, {1}, {0, 1}, {1, 0}}) {
    folder.reset();
    for (const int run : order) {
      ASSERT_EQ(testing::runProgram(MARLOWEN_BATCH_PROGRAM, runs[run], folder.dir.path()).exitStatus, 0);
    }
    whole.push_back(folder.outputs());
  }

  const std::string refusal = "Error: Project file a.qv is in use by another run\n";
  const std::vector<std::string> files{"a.exo", "a.out", "a.prb", "a.qv", "list.txt"};
  int refused = 0;
  for (int trial = 0; trial < 100; ++trial) {
    folder.reset();
    std::unique_ptr<testing::ChildProcess> children[2];
    for (int run = 0; run < 2; ++run) {
      children[run] = std::make_unique<testing::ChildProcess>(MARLOWEN_BATCH_PROGRAM, runs[run], folder.dir.path());
    }
    bool finished[2];
    for (int run = 0; run < 2; ++run) {
      const testing::ChildResult result = children[run]->wait();
      finished[run] = result.exitStatus == 0;
      if (!finished[run]) {
        ASSERT_EQ(result.exitStatus, 1) << "trial " << trial << ": " << result.err;
        ASSERT_EQ(result.err, refusal) << "trial " << trial;
        ++refused;
      }
    }
    ASSERT_TRUE(finished[0] || finished[1]) << "trial " << trial;
    const Outputs left = folder.outputs();
    ASSERT_NE(std::find(whole.begin(), whole.end(), left), whole.end()) << "trial " << trial << ": a mixed folder";
    ASSERT_EQ(folder.namesInFolder(), files) << "trial " << trial;
  }
  std::cout << "100 pairs of runs: " << refused << " runs refused the project the other one held\n";
}

}  // namespace
}  // namespace marlowen
