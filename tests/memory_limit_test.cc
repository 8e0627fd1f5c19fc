// The programs run as child processes with little memory: an address-space
// limit (RLIMIT_AS) makes their allocations fail. Whatever the limit, a
// program either finishes in full or ends with its error status and a
// message saying what it could not do; it never crashes, never hangs (a
// run that outlasts its time-out fails the test), and never leaves an empty
// or a hidden file behind.
//
// AddressSanitizer reserves terabytes of address space at start, so under it
// no address-space limit can be set: these tests are skipped in such a build.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"

#if defined(__SANITIZE_ADDRESS__)
#define MARLOWEN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLOWEN_ADDRESS_SANITIZER 1
#endif
#endif

namespace marlowen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint64_t megabyte = 1 << 20;

#ifdef MARLOWEN_ADDRESS_SANITIZER
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
const char* const noLimitUnderSanitizer = "AddressSanitizer reserves more address space than any limit allows";

// Runs `program` in `dir` with at most `addressSpace` bytes of memory and
// returns how it ended; fails the test (and kills the program) when it has
// not ended after `timeOut`.
testing::ChildResult runLimited(const std::string& program, const std::vector<std::string>& arguments,
                                const fs::path& dir, std::uint64_t addressSpace,
                                std::chrono::milliseconds timeOut = 120s) {
  testing::ChildProcess child(program, arguments, dir, {}, addressSpace);
  if (!child.endsWithin(timeOut)) {
    ADD_FAILURE() << program << " still ran after " << timeOut.count() << " ms with "
                  << addressSpace / megabyte << " MB";
    child.kill();
  }
  return child.wait();
}

// Every regular file below `dir` whose name begins with a dot or which is
// empty, but for the mark of a report folder.
std::vector<std::string> hiddenOrEmptyFiles(const fs::path& dir) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name == ".marlowen-report") continue;
    if (entry.is_regular_file() && (name.front() == '.' || entry.file_size() == 0)) {
      found.push_back(fs::relative(entry.path(), dir).string());
    }
  }
  return found;
}

#ifdef MARLOWEN_REPORT_PROGRAM
// The last line of `text`, without its line end.
std::string lastLine(const std::string& text) {
  const std::string lines = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
  return lines.substr(lines.rfind('\n') + 1);
}

// marlowen-report on the shipped example, analysed, from a limit at which it
// cannot finish (far enough above the one at which the system's libraries
// themselves fail: the loader, fontconfig, which at 130 MB still crashes
// now and then while it reads its configuration, the libraries of the PDF's
// outline being mapped too) up to one at which it finishes: each run ends
// the one way or the other, cleanly.
TEST(MemoryLimit, ReportEndsWithAMessageOrInFull) {
  if (addressSanitizer) GTEST_SKIP() << noLimitUnderSanitizer;
  testing::TempDir dir;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(MARLOWEN_SOURCE_DIR) / "examples/mathexam")) {
    fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  }
  const testing::ChildResult analysed = testing::runProgram(MARLOWEN_BATCH_PROGRAM, {"--yes", "list.txt"}, dir.path());
  ASSERT_EQ(analysed.exitStatus, 0) << analysed.err;

  bool failedCleanly = false;
  bool finished = false;
  for (std::uint64_t limit = 150 * megabyte; limit <= 370 * megabyte; limit += 80 * megabyte) {
    SCOPED_TRACE(std::to_string(limit / megabyte) + " MB");
    const std::string out = "report-" + std::to_string(limit / megabyte);
    const testing::ChildResult result =
        runLimited(MARLOWEN_REPORT_PROGRAM, {"--pdf", "--png", "--out", out, "mathexam.qv"}, dir.path(), limit);
    EXPECT_EQ(result.signal, 0) << result.err;
    if (result.exitStatus == 0) {
      finished = true;
      EXPECT_EQ(result.out.rfind("Report written to ", 0), 0u) << result.out;
      EXPECT_TRUE(fs::exists(dir.path() / out / "report.pdf"));
    } else {
      failedCleanly = true;
      EXPECT_EQ(result.exitStatus, 1);
      EXPECT_EQ(lastLine(result.err).rfind("marlowen-report: ", 0), 0u) << result.err;
      EXPECT_TRUE(result.out.empty()) << result.out;
    }
    if (fs::exists(dir.path() / out)) {
      EXPECT_EQ(hiddenOrEmptyFiles(dir.path() / out), std::vector<std::string>{});
    }
  }
  EXPECT_TRUE(failedCleanly);
  EXPECT_TRUE(finished);
}
#endif

#ifdef MARLOWEN_REPORT_PROGRAM
// Under the least address space a report is drawn in, marlowen-report ends
// at once with a message, never with a signal, and the report before it
// stays as it was.
TEST(MemoryLimit, ReportBelowItsLeastAddressSpaceSaysSo) {
  if (addressSanitizer) GTEST_SKIP() << noLimitUnderSanitizer;
  testing::TempDir dir;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(MARLOWEN_SOURCE_DIR) / "examples/mathexam")) {
    fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  }
  ASSERT_EQ(testing::runProgram(MARLOWEN_BATCH_PROGRAM, {"--yes", "list.txt"}, dir.path()).exitStatus, 0);
  ASSERT_EQ(testing::runProgram(MARLOWEN_REPORT_PROGRAM, {"mathexam.qv"}, dir.path()).exitStatus, 0);
  const fs::path page = dir.path() / "mathexam-report" / "index.html";
  const std::string before = testing::readFile(page);
  for (const std::uint64_t limit : {90 * megabyte, 110 * megabyte, 130 * megabyte}) {
    const testing::ChildResult result = runLimited(MARLOWEN_REPORT_PROGRAM, {"mathexam.qv"}, dir.path(), limit);
    EXPECT_EQ(result.signal, 0) << limit;
    EXPECT_EQ(result.exitStatus, 1) << limit;
    EXPECT_EQ(result.err, "marlowen-report: not enough memory: a report needs an address space of at least 256 MB, "
                          "and this process may have " + std::to_string(limit / megabyte) + " MB\n");
    EXPECT_EQ(testing::readFile(page), before) << limit;
  }
}
#endif

// A CSV line longer than the memory marlowen-import may use.
TEST(MemoryLimit, ImportOfALineLongerThanMemory) {
  if (addressSanitizer) GTEST_SKIP() << noLimitUnderSanitizer;
  testing::TempDir dir;
  constexpr std::uint64_t limit = 64 * megabyte;
  testing::writeFile(dir.file("big.csv"), "a,b\n1,0\n0,1\n" + std::string(limit + megabyte, '1') + ",0\n");

  const testing::ChildResult result =
      runLimited(MARLOWEN_IMPORT_PROGRAM, {"--type", "scale", "big.csv", "big"}, dir.path(), limit);
  EXPECT_EQ(result.err, "marlowen-import: not enough memory to import big.csv; nothing was written\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(hiddenOrEmptyFiles(dir.path()), std::vector<std::string>{});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A project whose header claims more examinees than the run can hold, with
// a data file long enough for them (a sparse one): refused before the data
// are read, with the count in the message.
TEST(MemoryLimit, BatchRefusesAnExamineeCountTooLargeToHold) {
  if (addressSanitizer) GTEST_SKIP() << noLimitUnderSanitizer;
  testing::TempDir dir;
  testing::ProjectPlan plan = testing::mixedProject(4, 2, 2, "a");
  plan.subjectCount = 2147483647;
  const std::string project = testing::projectBytes(plan);
  testing::writeFile(dir.file("a.qv"), project);
  testing::writeFile(dir.file("a.exo"), "");
  fs::resize_file(dir.file("a.exo"), std::uint64_t{2147483647} * plan.items.size());
  testing::writeFile(dir.file("list.txt"), "a.qv\n");

  const testing::ChildResult result =
      runLimited(MARLOWEN_BATCH_PROGRAM, {"--yes", "list.txt"}, dir.path(), 1024 * megabyte, 30s);
  EXPECT_EQ(result.err, "Error: Not enough memory to process 2147483647 examinees (about 65536 MB)\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(testing::readFile(dir.file("a.qv")), project);
  EXPECT_EQ(hiddenOrEmptyFiles(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace marlowen
