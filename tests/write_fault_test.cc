// The programs under faults while they write. marlowen-batch: a result file
// that cannot be created, a disk that fills up (a file-size limit on the
// program) during the result files and during the write-back, and the
// program killed at random moments of the write-back. Then every kind of
// file any program writes, under a file-size limit and killed at random: each
// is always either the old one or the complete new one, a run that a fault
// stopped says so, and a new file gets the permissions the umask gives.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "project/file_set.h"
#include "tests/support/child_process.h"
#include "tests/support/project_builder.h"
#include "tests/support/statistical_file.h"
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
const std::string tooLarge = ": File too large\n";
// What a finished run says after its end notice when it wrote `files`.
std::string resultLines(const std::string& files) {
  return "Result files of a.qv: " + files + "\nMake its report with: " +
         (fs::path(MARLOWEN_BATCH_PROGRAM).parent_path() / "marlowen-report").string() + " a.qv\n";
}

TEST(WriteFault, ResultFileThatCannotBeCreated) {
  ProjectFolder folder(6, 3, 300);
  fs::create_directory(folder.dir.file("a.out"));

  for (const std::vector<std::string>& answerNo : {std::vector<std::string>{"--no"}, {}}) {
    const testing::ChildResult stopped = folder.run(answerNo);
    EXPECT_EQ(stopped.err, (answerNo.empty() ? outQuestion.substr(0, outQuestion.size() - 1) +
                                                   " (answered No: no terminal to ask; --yes or --no answers this "
                                                   "question)\n"
                                             : outQuestion) +
                               "a.out: a folder is in the way\n");
    EXPECT_EQ(stopped.exitStatus, 3);
    EXPECT_EQ(folder.file("a.qv"), folder.project);
    EXPECT_FALSE(folder.exists("a.prb"));
  }

  const testing::ChildResult goneOn = folder.run({"--yes"});
  EXPECT_EQ(goneOn.err, outQuestion + "a.out: a folder is in the way\n" + "Finished: Analysis of data is finished, but these result files could "
                                      "not be written: a.out\n" + resultLines("a.prb, a-items.csv, a-options.csv, a-test.csv"));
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
      {"inside the quantile file, stopped", outSize / 2, {"--no"}, outQuestion + "a.out" + tooLarge, 3, false, false,
       false},
      {"inside the quantile file, gone on", outSize / 2, {"--yes"},
       outQuestion + "a.out" + tooLarge + prbQuestion + "a.prb" + tooLarge + "Error: Unable to write file a-options.csv\n" +
           "a-options.csv" + tooLarge, 1,
       false, false, false},
      // The result files and the project are one set: none changes when
      // the project cannot be written.
      {"inside the main result file", (outSize + prbSize) / 2, {"--yes"},
       prbQuestion + "a.prb" + tooLarge + writeBackError + "a.qv" + tooLarge, 1, false, false, false},
      {"inside the write-back", projectSize - 1, {"--yes"}, writeBackError + "a.qv" + tooLarge, 1, false, false,
       false},
      {"the write-back just fits", projectSize, {"--yes"},
       "Finished: Analysis of data is finished\n" + resultLines("a.out, a.prb, a-items.csv, a-options.csv, a-test.csv"), 0, true,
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
    seen_ = 0;
    return std::make_unique<testing::ChildProcess>(MARLOWEN_BATCH_PROGRAM, arguments, dir);
  }

  // Waits until `child` opens the hidden file. Returns false when it ends first.
  bool waitForWriteBack(testing::ChildProcess& child) { return waitFor(IN_OPEN | IN_CREATE, child); }

  // Waits until `child` renames the hidden file. Returns false when it ends first.
  bool waitForRename(testing::ChildProcess& child) { return waitFor(IN_MOVED_FROM, child); }

 private:
  // One read may bring the opening and the renaming together (a loaded
  // machine, a quick write-back): every event of the hidden file is kept in
  // `seen_` until it is waited for.
  bool waitFor(std::uint32_t events, testing::ChildProcess& child) {
    const std::string hidden = ".a.qv.new";
    for (;;) {
      if ((seen_ & events) != 0) {
        seen_ &= ~events;
        return true;
      }
      pollfd ready{notify_, POLLIN, 0};
      if (::poll(&ready, 1, 5) > 0) {
        const ssize_t length = ::read(notify_, buffer_, sizeof buffer_);
        for (ssize_t at = 0; at < length;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer_ + at);
          if (event->len > 0 && hidden == event->name) seen_ |= event->mask;
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      } else if (child.ended()) {
        return false;
      }
    }
  }

  int notify_;
  std::uint32_t seen_ = 0;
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
    // A run killed before its end leaves its lock file, and may leave the
    // hidden new file.
    // hidden new files and, killed while it put its files in place, the
    // journal and the second names of the earlier files.
    std::vector<std::string> hidden = folder.hiddenFiles();
    for (const char* left : {".a.qv.lock", ".a.qv.new", ".a.out.new", ".a.prb.new", ".a-items.csv.new",
                             ".a-options.csv.new", ".a.qv.commit", ".a.qv.old", ".a.out.old", ".a.prb.old",
                             ".a-items.csv.old", ".a-options.csv.old", ".a-test.csv.new", ".a-test.csv.old"}) {
      std::erase(hidden, left);
    }
    ASSERT_TRUE(hidden.empty()) << "trial " << trial << ": " << hidden.front();
    hidden = folder.hiddenFiles();
    std::erase(hidden, ".a.qv.lock");
    hiddenLeft += !hidden.empty();
  }
  std::cout << trials << " runs killed within " << window << " us of the write-back's start: " << old
            << " left the old project, " << replaced << " the complete new one; " << hiddenLeft
            << " left hidden files, which the next run removed (as it took over the lock file)\n";

  // A run after all that writes the new project and leaves nothing hidden.
  testing::writeFile(folder.dir.file("a.qv"), folder.project);
  EXPECT_EQ(folder.run(options).exitStatus, 0);
  EXPECT_EQ(folder.file("a.qv"), complete);
  EXPECT_TRUE(folder.hiddenFiles().empty());
}

// What stands at each output name: a file's bytes (without the clock line
// of a result file), every file of a folder, or nothing.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& dir, const std::vector<std::string>& names) {
  Snapshot taken;
  for (const std::string& name : names) {
    const fs::path path = dir / name;
    if (fs::is_directory(fs::symlink_status(path))) {
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) taken[fs::relative(entry.path(), dir)] = testing::readFile(entry.path());
      }
    } else if (fs::exists(fs::symlink_status(path))) {
      const std::string bytes = testing::readFile(path);
      taken[name] = name.ends_with(".out") || name.ends_with(".prb") ? testing::withoutClockLine(bytes) : bytes;
    } else {
      taken[name] = "(missing)";
    }
  }
  return taken;
}

// One kind of output: the program that writes it, a run that writes the old
// files and one that writes new ones over them.
struct OutputKind {
  const char* name;
  std::string program;
  std::vector<std::string> oldRun, newRun;
  std::vector<std::string> names;  // the outputs, files or folders
  bool folderAsAWhole;             // a folder that is replaced whole, not file by file
  std::string project = "";        // whose journal mends a set that a kill interrupted; none: files one by one
};

// A folder with everything the kinds read: a project "a" with its list and
// a group file for it, raw answers to import as CSV and as an SPSS file, and
// for `kind` a report, a project "r" analysed.
struct FaultFolder {
  testing::TempDir dir;
  explicit FaultFolder(const OutputKind& kind) {
    const testing::ProjectPlan plan = testing::mixedProject(6, 3, 300, "a");
    testing::writeFile(dir.file("a.qv"), testing::projectBytes(plan));
    testing::writeFile(dir.file("a.exo"), testing::simulateAnswers(plan.items, 300, 11));
    testing::writeFile(dir.file("list.txt"), "a.qv\n");
    std::string groups = "group\n";
    for (int k = 0; k < 300; ++k) groups += k % 2 ? "second\n" : "first\n";
    testing::writeFile(dir.file("groups.csv"), groups);
    const testing::ProjectPlan reported = testing::mixedProject(6, 3, 300, "r");
    testing::writeFile(dir.file("r.qv"), testing::projectBytes(reported));
    testing::writeFile(dir.file("r.exo"), testing::simulateAnswers(reported.items, 300, 11));
    testing::writeFile(dir.file("r.txt"), "r.qv\n");
    if (kind.folderAsAWhole) testing::runProgram(MARLOWEN_BATCH_PROGRAM, {"--yes", "r.txt"}, dir.path());
    std::string raw = "id,q1,q2,q3,q4\n";
    for (int k = 0; k < 400; ++k) raw += std::to_string(k) + "," + std::to_string(k % 3) + "," +
                                          std::to_string(k % 5) + "," + std::to_string(k % 4) + ",1\n";
    testing::writeFile(dir.file("raw1.csv"), raw);
    testing::writeFile(dir.file("raw2.csv"), raw + raw.substr(raw.find('\n') + 1));
    // The same answers as the CSV files, numbers in an SPSS file.
    const auto answer = [](long examinee, std::size_t column) -> double {
      return column == 0 ? examinee : column == 4 ? 1 : examinee % (column + 2);
    };
    const std::vector<std::string> variables = {"id", "q1", "q2", "q3", "q4"};
    testing::writeNumericStatisticalFile(dir.file("raw1.sav"), testing::StatisticalKind::spss, variables, 400, answer);
    testing::writeNumericStatisticalFile(dir.file("raw2.sav"), testing::StatisticalKind::spss, variables, 800, answer);
  }
  testing::ChildResult run(const OutputKind& kind, const std::vector<std::string>& arguments,
                           std::optional<std::uint64_t> limit = {}) const {
    return testing::runProgram(kind.program, arguments, dir.path(), limit);
  }
  // The names in the folder that begin with a dot.
  std::vector<std::string> hiddenFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename());
    }
    return names;
  }
};

std::vector<OutputKind> outputKinds() {
  std::vector<OutputKind> kinds = {
      {"result and project files", MARLOWEN_BATCH_PROGRAM, {"--yes", "--display-values", "21", "list.txt"},
       {"--yes", "list.txt"}, {"a.out", "a.prb", "a.qv", "a-items.csv", "a-options.csv", "a-test.csv"}, false, "a.qv"},
      {"examinee and item analysis files", MARLOWEN_BATCH_PROGRAM,
       {"--yes", "--display-values", "21", "--examinee-scores", "--item-statistics", "list.txt"},
       {"--yes", "--examinee-scores", "--item-statistics", "list.txt"},
       {"a.out", "a.prb", "a.qv", "a-examinees.csv", "a-items.csv", "a-options.csv", "a-test.csv"}, false,
       "a.qv"},
      {"group comparison files", MARLOWEN_BATCH_PROGRAM,
       {"--compare-groups", "--groups", "groups.csv", "--seed", "1", "list.txt"},
       {"--compare-groups", "--groups", "groups.csv", "--seed", "2", "list.txt"},
       {"a-groups-items.csv", "a-groups-curves.csv", "a-groups-options.csv", "a-groups-settings.csv"}, false, "a.qv"},
      {"imported project", MARLOWEN_IMPORT_PROGRAM, {"--type", "scale", "--id-columns", "id", "raw1.csv", "b"},
       {"--type", "scale", "--id-columns", "id", "--force", "raw2.csv", "b"},
       {"b.qv", "b.exo", "b.txt", "b-labels.csv", "b-ids.csv"}, false, "b.qv"},
      {"project imported from an SPSS file", MARLOWEN_IMPORT_PROGRAM,
       {"--type", "scale", "--id-columns", "id", "raw1.sav", "s"},
       {"--type", "scale", "--id-columns", "id", "--force", "raw2.sav", "s"},
       {"s.qv", "s.exo", "s.txt", "s-labels.csv", "s-ids.csv"}, false, "s.qv"},
  };
#ifdef MARLOWEN_REPORT_PROGRAM
  kinds.push_back({"report", MARLOWEN_REPORT_PROGRAM, {"r.qv", "--out", "rep", "--scale", "arc"},
                   {"r.qv", "--out", "rep"}, {"rep"}, true});
#endif
  return kinds;
}

// Whether `left` holds, as a set (or name by name), the old or the new
// outputs.
bool oldOrNew(const OutputKind& kind, const Snapshot& left, const Snapshot& old, const Snapshot& whole) {
  if (kind.folderAsAWhole || !kind.project.empty()) return left == old || left == whole;
  for (const auto& [name, bytes] : left) {
    if (bytes != old.at(name) && bytes != whole.at(name)) return false;
  }
  return left.size() == old.size();
}

TEST(WriteFault, EveryOutputIsOldOrCompleteNewUnderEachFault) {
  int trials = 0;
  for (const OutputKind& kind : outputKinds()) {
    Snapshot old, whole;
    std::uint64_t largest = 0;
    auto runTime = Clock::duration::zero();
    {
      const FaultFolder folder(kind);
      ASSERT_EQ(folder.run(kind, kind.oldRun).exitStatus, 0) << kind.name;
      old = snapshot(folder.dir.path(), kind.names);
      const Clock::time_point start = Clock::now();
      const testing::ChildResult result = folder.run(kind, kind.newRun);
      runTime = Clock::now() - start;
      ASSERT_EQ(result.exitStatus, 0) << kind.name << ": " << result.err;
      whole = snapshot(folder.dir.path(), kind.names);
      for (const auto& [name, bytes] : whole) largest = std::max<std::uint64_t>(largest, bytes.size());
      ASSERT_NE(whole, old) << kind.name << ": the runs must differ";
    }

    // A size limit hits every file (a disk that is full from the start) or
    // only the largest, part-way (a disk that fills up during the run).
    for (const std::uint64_t limit : {std::uint64_t{1}, largest / 2}) {
      const FaultFolder folder(kind);
      ASSERT_EQ(folder.run(kind, kind.oldRun).exitStatus, 0) << kind.name;
      const testing::ChildResult result = folder.run(kind, kind.newRun, limit);
      EXPECT_EQ(result.signal, 0) << kind.name << " under a limit of " << limit;
      EXPECT_NE(result.exitStatus, 0) << kind.name << " under a limit of " << limit;
      EXPECT_NE(result.err, "") << kind.name << " under a limit of " << limit;
      EXPECT_TRUE(kind.project.empty() ? oldOrNew(kind, snapshot(folder.dir.path(), kind.names), old, whole)
                                       : snapshot(folder.dir.path(), kind.names) == old)
          << kind.name << " under a limit of " << limit;
      ++trials;
      EXPECT_EQ(folder.hiddenFiles(), std::vector<std::string>{}) << kind.name << " under a limit of " << limit;
    }

    // Killed at random moments of the run; a complete run after it leaves
    // nothing hidden behind.
    std::mt19937 random(7);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
    for (int trial = 0; trial < 6; ++trial) {
      const FaultFolder folder(kind);
      ASSERT_EQ(folder.run(kind, kind.oldRun).exitStatus, 0) << kind.name;
      testing::ChildProcess child(kind.program, kind.newRun, folder.dir.path());
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
      child.kill();
      child.wait();
      // A kill while the set was put in place is mended first thing by the
      // next program that takes the project's lock.
      if (!kind.project.empty()) mendInterruptedFileSet(fileSetJournalOf(folder.dir.path() / kind.project));
      EXPECT_TRUE(oldOrNew(kind, snapshot(folder.dir.path(), kind.names), old, whole))
          << kind.name << ", trial " << trial;
      ++trials;
      ASSERT_EQ(folder.run(kind, kind.newRun).exitStatus, 0) << kind.name << ", trial " << trial;
      EXPECT_EQ(snapshot(folder.dir.path(), kind.names), whole) << kind.name << ", trial " << trial;
      EXPECT_EQ(folder.hiddenFiles(), std::vector<std::string>{}) << kind.name << ", trial " << trial;
    }
  }
  std::cout << trials << " runs under a size limit or killed: every set old or new whole\n";
}

// A small file system of its own (tmpfs) mounted over a folder, holding
// what the folder held, for as long as the object lives. Mounting needs a
// privilege a test seldom has: mounted() says whether it could.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const fs::path& folder) : folder_(folder) {
    fs::copy(folder_, aside_.path(), fs::copy_options::recursive);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=32m") == 0;
    if (mounted_) fs::copy(aside_.path(), folder_, fs::copy_options::recursive);
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }

  // Fills the file system up to `left` bytes of free space.
  void fillUpTo(std::uint64_t left) const {
    struct statvfs space;
    ASSERT_EQ(::statvfs(folder_.c_str(), &space), 0);
    const std::uint64_t free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    if (free > left) testing::writeFile(folder_ / "filler", std::string(free - left, 'x'));
  }

 private:
  fs::path folder_;
  testing::TempDir aside_;
  bool mounted_ = false;
};

// A file system that is full from the start or fills up during the run:
// the run ends with the system's "No space left on device", and every set
// is the earlier one, whole.
TEST(WriteFault, AFullFileSystemLeavesTheEarlierSet) {
  int trials = 0;
  for (const OutputKind& kind : outputKinds()) {
    std::uint64_t largest = 0;
    Snapshot whole;
    {
      const FaultFolder folder(kind);
      ASSERT_EQ(folder.run(kind, kind.oldRun).exitStatus, 0) << kind.name;
      ASSERT_EQ(folder.run(kind, kind.newRun).exitStatus, 0) << kind.name;
      whole = snapshot(folder.dir.path(), kind.names);
      for (const auto& [name, bytes] : whole) largest = std::max<std::uint64_t>(largest, bytes.size());
    }
    for (const std::uint64_t left : {std::uint64_t{0}, largest / 2}) {
      const FaultFolder folder(kind);
      ASSERT_EQ(folder.run(kind, kind.oldRun).exitStatus, 0) << kind.name;
      const Snapshot old = snapshot(folder.dir.path(), kind.names);
      const SmallFileSystem small(folder.dir.path());
      if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
      small.fillUpTo(left);
      const testing::ChildResult result = folder.run(kind, kind.newRun);
      const std::string trial = std::string(kind.name) + " with " + std::to_string(left) + " bytes free";
      EXPECT_EQ(result.signal, 0) << trial;
      EXPECT_NE(result.exitStatus, 0) << trial;
      EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << trial << ": " << result.err;
      const Snapshot left = snapshot(folder.dir.path(), kind.names);
      // A set is the earlier one; files written one by one are each the
      // earlier one or the new one whole.
      if (kind.project.empty() && !kind.folderAsAWhole) {
        EXPECT_TRUE(oldOrNew(kind, left, old, whole)) << trial;
      } else {
        EXPECT_EQ(left, old) << trial;
      }
      EXPECT_EQ(folder.hiddenFiles(), std::vector<std::string>{}) << trial;
      ++trials;
    }
  }
  std::cout << trials << " runs on a full file system: every set the earlier one\n";
}

// A link or a hard link at the hidden name of a new file (or folder) is
// removed, never written through: the run writes its set, and the file the
// link named keeps its contents and permissions.
TEST(WriteFault, ALinkAtATemporaryNameIsRemovedNotWrittenThrough) {
  int trials = 0;
  for (const OutputKind& kind : outputKinds()) {
    for (const std::string& name : kind.names) {
      for (const bool hard : {false, true}) {
        const FaultFolder folder(kind);
        ASSERT_EQ(folder.run(kind, kind.oldRun).exitStatus, 0) << kind.name;
        const fs::path victim = folder.dir.path() / "victim";
        testing::writeFile(victim, "someone else's file");
        fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
        const fs::path temporary = folder.dir.path() / ("." + name + ".new");
        if (hard) {
          fs::create_hard_link(victim, temporary);
        } else {
          fs::create_symlink(victim, temporary);
        }
        const testing::ChildResult result = folder.run(kind, kind.newRun);
        const std::string trial = std::string(kind.name) + ", " + (hard ? "a hard link" : "a link") + " at ." + name + ".new";
        EXPECT_EQ(result.exitStatus, 0) << trial << ": " << result.err;
        EXPECT_EQ(testing::readFile(victim), "someone else's file") << trial;
        EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write) << trial;
        EXPECT_EQ(folder.hiddenFiles(), std::vector<std::string>{}) << trial;
        ++trials;
      }
    }
  }
  std::cout << trials << " runs with a link at a temporary name: none written through\n";
}


// A link at an output name, to a file or to a folder, is replaced by the
// output; what it named stays as it was.
TEST(WriteFault, ALinkAtAnOutputNameIsReplacedNotFollowed) {
  for (const OutputKind& kind : outputKinds()) {
    const FaultFolder folder(kind);
    const fs::path victims = folder.dir.path() / "victims";
    fs::create_directory(victims);
    // The project a run analyses is its input: a link there is followed, and
    // the file it names updated.
    std::vector<std::string> names;
    for (const std::string& name : kind.names) {
      if (name != "a.qv") names.push_back(name);
    }
    for (const std::string& name : names) {
      const fs::path victim = victims / name;
      if (kind.folderAsAWhole) {
        fs::create_directory(victim);
        testing::writeFile(victim / "index.html", "someone else's page");
      } else {
        testing::writeFile(victim, "someone else's file");
      }
      fs::create_symlink(victim, folder.dir.path() / name);
    }
    const Snapshot before = snapshot(victims, names);
    std::vector<std::string> arguments = kind.newRun;
    if (kind.folderAsAWhole) {
      // A link is not a report folder: refused, and then replaced when told.
      const testing::ChildResult refused = folder.run(kind, arguments);
      EXPECT_EQ(refused.exitStatus, 1) << kind.name;
      EXPECT_TRUE(fs::is_symlink(folder.dir.path() / kind.names[0])) << kind.name;
      arguments.push_back("--force");
    }
    const testing::ChildResult result = folder.run(kind, arguments);
    EXPECT_EQ(result.exitStatus, 0) << kind.name << ": " << result.err;
    for (const std::string& name : names) {
      EXPECT_FALSE(fs::is_symlink(folder.dir.path() / name)) << kind.name << ": " << name;
    }
    EXPECT_EQ(snapshot(victims, names), before) << kind.name;
    EXPECT_EQ(folder.hiddenFiles(), std::vector<std::string>{}) << kind.name;
  }
}

// New files get what the umask gives, whichever program writes them; a file
// that is replaced keeps its own permissions.
TEST(WriteFault, NewFilesHaveThePermissionsTheUmaskGives) {
  const mode_t previous = ::umask(027);
  for (const OutputKind& kind : outputKinds()) {
    const FaultFolder folder(kind);
    ::chmod(folder.dir.file("a.qv").c_str(), 0664);
    ASSERT_EQ(folder.run(kind, kind.oldRun).exitStatus, 0) << kind.name;
    for (const auto& [name, bytes] : snapshot(folder.dir.path(), kind.names)) {
      const fs::perms expected = name == "a.qv" ? fs::perms(0664) : fs::perms(0640);
      EXPECT_EQ(fs::status(folder.dir.path() / name).permissions(), expected) << kind.name << ": " << name;
    }
  }
  ::umask(previous);
}

}  // namespace
}  // namespace marlowen
