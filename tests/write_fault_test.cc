// marlowen-batch under faults while it writes: a result file that cannot be
// created, a disk that fills up (a file-size limit on the program) during the
// result files and during the write-back, and the program killed at random
// moments of the write-back. The project file is always either the old one
// or the complete new one, and a run that a fault stopped says so.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A project "a" with its data and list file in a folder of its own.
struct ProjectFolder {
  testing::TempDir dir;
  std::string project;  // the project file as written

  ProjectFolder(int multipleChoice, int scale, int examinees) {
    const testing::ProjectPlan plan = testing::mixedProject(multipleChoice, scale, examinees, "a");
    project = testing::projectBytes(plan);
    testing::writeFile(dir.file("a.qv"), project);
    testing::writeFile(dir.file("a.exo"), testing::simulateAnswers(plan.items, examinees, 11));
    testing::writeFile(dir.file("list.txt"), "a.qv\n");
  }

  testing::ChildResult run(std::vector<std::string> arguments,
                           std::optional<std::uint64_t> fileSizeLimit = {}) const {
    arguments.push_back("list.txt");
    return testing::runProgram(MARLOWEN_BATCH_PROGRAM, arguments, dir.path(), fileSizeLimit);
  }
  std::string file(const std::string& name) const { return testing::readFile(dir.file(name)); }
  bool exists(const std::string& name) const { return fs::exists(dir.file(name)); }
  // The names in the folder that begin with a dot.
  std::vector<std::string> hiddenFiles() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.front() == '.') names.push_back(name);
    }
    return names;
  }
};

// The files a complete run writes, without faults.
struct CompleteRun {
  std::string project, quantiles, report;
};

CompleteRun completeRun(int multipleChoice, int scale, int examinees,
                        const std::vector<std::string>& arguments = {"--yes"}) {
  ProjectFolder folder(multipleChoice, scale, examinees);
  const testing::ChildResult result = folder.run(arguments);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return {folder.file("a.qv"), folder.file("a.out"), folder.file("a.prb")};
}

const std::string outQuestion = "Result File Check: Unable to write file a.out, do you want to continue?\n";
const std::string prbQuestion = "Result File Check: Unable to write file a.prb, do you want to continue?\n";
const std::string writeBackError = "Error: Unable to write project file a.qv\n";

TEST(WriteFault, ResultFileThatCannotBeCreated) {
  ProjectFolder folder(6, 3, 300);
  fs::create_directory(folder.dir.file("a.out"));

  for (const std::vector<std::string>& answerNo : {std::vector<std::string>{"--no"}, {}}) {
    const testing::ChildResult stopped = folder.run(answerNo);
    EXPECT_EQ(stopped.err, outQuestion);
    EXPECT_EQ(stopped.exitStatus, 3);
    EXPECT_EQ(folder.file("a.qv"), folder.project);
    EXPECT_FALSE(folder.exists("a.prb"));
  }

  const testing::ChildResult goneOn = folder.run({"--yes"});
  EXPECT_EQ(goneOn.err, outQuestion + "Finished: Analysis of data is finished, but these result files could "
                                      "not be written: a.out\n");
  EXPECT_EQ(goneOn.exitStatus, 4);
  EXPECT_EQ(folder.file("a.qv"), completeRun(6, 3, 300).project);
  EXPECT_TRUE(folder.exists("a.prb"));
  EXPECT_TRUE(folder.hiddenFiles().empty());
}

TEST(WriteFault, DiskFillsUpDuringTheResultFilesAndTheWriteBack) {
  const CompleteRun complete = completeRun(6, 3, 300);
  const std::uint64_t outSize = complete.quantiles.size();
  const std::uint64_t prbSize = complete.report.size();
  const std::uint64_t projectSize = complete.project.size();
  // The project file is the largest, so each limit below hits one file first.
  ASSERT_LT(outSize, prbSize);
  ASSERT_LT(prbSize, projectSize);

  struct Case {
    const char* name;
    std::uint64_t limit;
    std::vector<std::string> arguments;
    std::string message;
    int exitStatus;
    bool outWritten, prbWritten, projectWritten;
  };
  const Case cases[] = {
      {"inside the quantile file, stopped", outSize / 2, {"--no"}, outQuestion, 3, false, false, false},
      {"inside the quantile file, gone on", outSize / 2, {"--yes"}, outQuestion + prbQuestion + writeBackError,
       1, false, false, false},
      {"inside the main result file", (outSize + prbSize) / 2, {"--yes"}, prbQuestion + writeBackError, 1, true,
       false, false},
      {"inside the write-back", projectSize - 1, {"--yes"}, writeBackError, 1, true, true, false},
      {"the write-back just fits", projectSize, {"--yes"}, "Finished: Analysis of data is finished\n", 0, true,
       true, true},
  };
  for (const Case& c : cases) {
    ProjectFolder folder(6, 3, 300);
    const testing::ChildResult result = folder.run(c.arguments, c.limit);
    EXPECT_EQ(result.err, c.message) << c.name;
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name;
    // A result file is written whole or not at all.
    EXPECT_EQ(folder.exists("a.out"), c.outWritten) << c.name;
    if (c.outWritten) {
      EXPECT_EQ(folder.file("a.out"), complete.quantiles) << c.name;
    }
    EXPECT_EQ(folder.exists("a.prb"), c.prbWritten) << c.name;
    if (c.prbWritten) {
      EXPECT_EQ(folder.file("a.prb").size(), prbSize) << c.name;
    }
    EXPECT_EQ(folder.file("a.qv"), c.projectWritten ? complete.project : folder.project) << c.name;
    EXPECT_TRUE(folder.hiddenFiles().empty()) << c.name;
  }
}

// The folder of a project, watched for the opening of its hidden new
// project file, which is where a write-back begins, and for its renaming over
// the project file, which is where it ends.
class WriteBackWatch {
 public:
  explicit WriteBackWatch(const fs::path& dir) : notify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (notify_ < 0 || ::inotify_add_watch(notify_, dir.c_str(), IN_OPEN | IN_CREATE | IN_MOVED_FROM) < 0) {
      throw std::runtime_error("cannot watch " + dir.string());
    }
  }
  ~WriteBackWatch() { ::close(notify_); }

  // Starts `program` in the folder, once every earlier event is forgotten.
  std::unique_ptr<testing::ChildProcess> start(const std::vector<std::string>& arguments, const fs::path& dir) {
    while (::read(notify_, buffer_, sizeof buffer_) > 0) {
    }
    return std::make_unique<testing::ChildProcess>(MARLOWEN_BATCH_PROGRAM, arguments, dir);
  }

  // Waits until `child` opens the hidden file. Returns false when it ends first.
  bool waitForWriteBack(testing::ChildProcess& child) { return waitFor(IN_OPEN | IN_CREATE, child); }

  // Waits until `child` renames the hidden file. Returns false when it ends first.
  bool waitForRename(testing::ChildProcess& child) { return waitFor(IN_MOVED_FROM, child); }

 private:
  bool waitFor(std::uint32_t events, testing::ChildProcess& child) {
    const std::string hidden = ".a.qv.new";
    for (;;) {
      pollfd ready{notify_, POLLIN, 0};
      if (::poll(&ready, 1, 5) > 0) {
        const ssize_t length = ::read(notify_, buffer_, sizeof buffer_);
        for (ssize_t at = 0; at < length;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer_ + at);
          if ((event->mask & events) != 0 && event->len > 0 && hidden == event->name) return true;
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      } else if (child.ended()) {
        return false;
      }
    }
  }

  int notify_;
  alignas(inotify_event) char buffer_[4096];
};

TEST(WriteFault, KilledAtRandomMomentsOfTheWriteBack) {
  // Many items make a project file of about 340 kB whose write-back takes
  // measurable time; few examinees and display values keep the analysis short.
  constexpr int multipleChoice = 60, scale = 20, examinees = 40;
  constexpr int trials = 200;
  const std::vector<std::string> options{"--yes", "--display-values", "11"};
  std::vector<std::string> arguments = options;
  arguments.push_back("list.txt");
  const std::string complete = completeRun(multipleChoice, scale, examinees, options).project;
  ProjectFolder folder(multipleChoice, scale, examinees);
  WriteBackWatch watch(folder.dir.path());

  // How long a write-back takes, from the opening of the hidden file to its
  // renaming: the kills fall at random moments within that time and a little
  // beyond.
  auto writeBackTime = Clock::duration::zero();
  for (int calibration = 0; calibration < 3; ++calibration) {
    testing::writeFile(folder.dir.file("a.qv"), folder.project);
    const auto child = watch.start(arguments, folder.dir.path());
    ASSERT_TRUE(watch.waitForWriteBack(*child));
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(watch.waitForRename(*child));
    writeBackTime = std::max(writeBackTime, Clock::now() - start);
    ASSERT_EQ(child->wait().exitStatus, 0);
  }

  std::mt19937 random(12);
  const long long window = std::chrono::duration_cast<std::chrono::microseconds>(writeBackTime).count();
  std::uniform_int_distribution<long long> delay(0, window * 5 / 4);
  int old = 0, replaced = 0, hiddenLeft = 0;
  for (int trial = 0; trial < trials; ++trial) {
    testing::writeFile(folder.dir.file("a.qv"), folder.project);
    const auto child = watch.start(arguments, folder.dir.path());
    if (watch.waitForWriteBack(*child)) {
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
      child->kill();
    }
    child->wait();
    const std::string project = folder.file("a.qv");
    ASSERT_TRUE(project == folder.project || project == complete) << "trial " << trial;
    (project == complete ? replaced : old) += 1;
    const std::vector<std::string> hidden = folder.hiddenFiles();
    ASSERT_TRUE(hidden.empty() || hidden == std::vector<std::string>{".a.qv.new"}) << "trial " << trial;
    hiddenLeft += !hidden.empty();
  }
  std::cout << trials << " runs killed within " << window << " us of the write-back's start: " << old
            << " left the old project, " << replaced << " the complete new one; " << hiddenLeft
            << " left the hidden new file, which the next run took over\n";

  // A run after all that writes the new project and leaves nothing hidden.
  testing::writeFile(folder.dir.file("a.qv"), folder.project);
  EXPECT_EQ(folder.run(options).exitStatus, 0);
  EXPECT_EQ(folder.file("a.qv"), complete);
  EXPECT_TRUE(folder.hiddenFiles().empty());
}

}  // namespace
}  // namespace marlowen
