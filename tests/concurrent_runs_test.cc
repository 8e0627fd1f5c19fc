// Two marlowen-batch runs started at the same moment on one list, as a double
// click or two scripts would start them. Each project is analysed by one run
// at a time: the other run refuses it before writing anything, so the folder
// always holds the project and result files of one whole run. The same for a
// run that reaches the project by another name (a hard link) and for an
// import over the project during a run; and a lock that cannot be taken
// refuses every program with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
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
  const std::vector<std::string> files{"a-items.csv", "a-options.csv", "a-test.csv", "a.exo", "a.out", "a.prb", "a.qv", "list.txt"};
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

// Every file of the folder but the lists and the raw answers, the clock
// lines left out.
std::map<std::string, std::string> projectFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name == "list.txt" || name == "hard.txt" || name == "raw.csv") continue;
    files[name] = testing::withoutClockLine(testing::readFile(entry.path()));
  }
  return files;
}

TEST(ConcurrentRuns, AnotherNameOrAnImportOfTheProjectIsRefusedNeverMixed) {
  struct Run {
    std::string program;
    std::vector<std::string> arguments;
  };
  const Run batch{MARLOWEN_BATCH_PROGRAM, runs[0]};
  const Run throughHardLink{MARLOWEN_BATCH_PROGRAM, {"--yes", "--display-values", "31", "hard.txt"}};
  const Run import{MARLOWEN_IMPORT_PROGRAM, {"--type", "scale", "--force", "raw.csv", "a"}};
  struct Pair {
    const char* what;
    Run second;
  };
  std::string raw = "q1,q2,q3\n";
  for (int k = 0; k < 150; ++k) raw += std::to_string(k % 3) + "," + std::to_string(k % 4) + ",1\n";
  const Pair pairs[] = {{"a second batch run through a hard link", throughHardLink}, {"an import", import}};
  constexpr int trials = 20;
  for (const Pair& pair : pairs) {
    Folder folder;
    const auto reset = [&] {
      for (const std::string& name : folder.namesInFolder()) {
        if (name != "list.txt") fs::remove(folder.dir.file(name));
      }
      folder.reset();
      fs::create_hard_link(folder.dir.file("a.qv"), folder.dir.file("hard.qv"));
      testing::writeFile(folder.dir.file("hard.txt"), "hard.qv\n");
      testing::writeFile(folder.dir.file("raw.csv"), raw);
    };
    // What the runs leave one after the other, in either order, or alone.
    std::vector<std::map<std::string, std::string>> whole;
    for (const std::vector<const Run*>& order : {std::vector<const Run*>{&batch}, {&pair.second},
                                                 {&batch, &pair.second}, {&pair.second, &batch}}) {
      reset();
      for (const Run* run : order) {
        const testing::ChildResult result = testing::runProgram(run->program, run->arguments, folder.dir.path());
        ASSERT_EQ(result.exitStatus, 0) << pair.what << ": " << result.err;
      }
      whole.push_back(projectFiles(folder.dir.path()));
    }
    int refused = 0;
    for (int trial = 0; trial < trials; ++trial) {
      reset();
      testing::ChildProcess first(batch.program, batch.arguments, folder.dir.path());
      testing::ChildProcess second(pair.second.program, pair.second.arguments, folder.dir.path());
      for (testing::ChildProcess* child : {&first, &second}) {
        const testing::ChildResult result = child->wait();
        if (result.exitStatus == 0) continue;
        ++refused;
        EXPECT_EQ(result.exitStatus, 1) << pair.what << ", trial " << trial << ": " << result.err;
        EXPECT_NE(result.err.find("is in use by another run\n"), std::string::npos)
            << pair.what << ", trial " << trial << ": " << result.err;
      }
      EXPECT_NE(std::find(whole.begin(), whole.end(), projectFiles(folder.dir.path())), whole.end())
          << pair.what << ", trial " << trial << ": a mixed folder";
    }
    std::cout << trials << " times a batch run and " << pair.what << " at once: " << refused << " refused\n";
  }
}

// A link or a folder at the lock file's name: the lock cannot be taken, and
// each program that would write the project ends with a message that names
// the lock file and why, leaving everything as it was.
TEST(ConcurrentRuns, ALockThatCannotBeTakenRefusesTheRun) {
  Folder folder;
  ASSERT_EQ(testing::runProgram(MARLOWEN_BATCH_PROGRAM, runs[0], folder.dir.path()).exitStatus, 0);
  testing::writeFile(folder.dir.file("raw.csv"), "q1,q2\n1,2\n2,1\n");
  const fs::path lock = fs::canonical(folder.dir.path()) / ".a.qv.lock";
  struct InTheWay {
    const char* what;
    void (*place)(const fs::path& lock);
    const char* cause;
  };
  const InTheWay inTheWay[] = {
      {"a link to nowhere", [](const fs::path& at) { fs::create_symlink("nowhere", at); }, "a link is in the way"},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "a folder is in the way"},
  };
  struct Program {
    std::string path;
    std::vector<std::string> arguments;
    std::string message;  // before the line with the lock file
  };
  std::vector<Program> programs = {
      {MARLOWEN_BATCH_PROGRAM, runs[1], "Error: Project file a.qv cannot be locked\n"},
      {MARLOWEN_IMPORT_PROGRAM, {"--type", "scale", "--force", "raw.csv", "a"},
       "marlowen-import: Project file a.qv cannot be locked\n"},
  };
#ifdef MARLOWEN_REPORT_PROGRAM
  programs.push_back({MARLOWEN_REPORT_PROGRAM, {"a.qv"}, "marlowen-report: Project file a.qv cannot be locked\n"});
#endif
  for (const InTheWay& c : inTheWay) {
    c.place(lock);
    const auto before = projectFiles(folder.dir.path());
    for (const Program& program : programs) {
      const testing::ChildResult result = testing::runProgram(program.path, program.arguments, folder.dir.path());
      EXPECT_EQ(result.exitStatus, 1) << c.what << ", " << program.path;
      EXPECT_EQ(result.err, program.message + lock.string() + ": " + c.cause + "\n") << c.what << ", " << program.path;
      EXPECT_EQ(projectFiles(folder.dir.path()), before) << c.what << ", " << program.path;
    }
    fs::remove(lock);
  }
}

}  // namespace
}  // namespace marlowen
