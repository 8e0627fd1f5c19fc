// Runs the golden cases: each case's input copied into a fresh folder that is
// the current directory for the run, once per option set and once more with
// --examinee-scores added, every question answered Yes, and compares the
// result files and the rewritten projects with the expected ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/batch_run.h"
#include "cli/command_line.h"
#include "cli/program_style.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

struct GoldenRun {
  std::string caseName;
  std::string optionSet;
  std::vector<std::string> arguments;
};

// Each line of optionsets.txt holds a name, a tab and the arguments, and yields two runs. For
// example "plain", a tab and "--x 3" gives the arguments {--x, 3} and then {--x, 3,
// --examinee-scores}. A missing file yields no lines and so no runs. A line must not list
// --examinee-scores itself: both its runs would get the same name, which gtest refuses.
std::vector<GoldenRun> goldenRuns() {
  std::vector<GoldenRun> runs;
  for (const char* caseName : {"mathexam", "twoprojects"}) {
    std::ifstream sets(testing::goldenDir() / caseName / "optionsets.txt");
    for (std::string line; std::getline(sets, line);) {
      std::istringstream fields(line);
      GoldenRun run{caseName, {}, {}};
      std::getline(fields, run.optionSet, '\t');
      // Words are split at whitespace with no quoting, so an argument cannot contain a blank.
      for (std::string word; fields >> word;) run.arguments.push_back(word);
      runs.push_back(run);
      run.arguments.push_back("--examinee-scores");
      runs.push_back(run);
    }
  }
  return runs;
}

bool withExamineeScores(const GoldenRun& run) {
  return std::find(run.arguments.begin(), run.arguments.end(), "--examinee-scores") != run.arguments.end();
}

// gtest accepts only letters, digits and underscores in these names, which binds the option set
// names too.
std::string runName(const GoldenRun& run) {
  return run.caseName + "_" + run.optionSet + (withExamineeScores(run) ? "_examinees" : "");
}

void PrintTo(const GoldenRun& run, std::ostream* out) { *out << runName(run); }

class Golden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(Golden, ResultFilesAndProjectsMatch) {
  const GoldenRun& run = GetParam();
  const fs::path caseDir = testing::goldenDir() / run.caseName;
  testing::TempDir dir;
  for (const fs::directory_entry& entry : fs::directory_iterator(caseDir / "input")) {
    fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    // The copy takes over the permissions of its source, and a read-only project could not be
    // rewritten by the run.
    fs::permissions(dir.path() / entry.path().filename(), fs::perms::owner_write, fs::perm_options::add);
  }

  std::vector<std::string> arguments = run.arguments;
  arguments.push_back("list.txt");
  CommandLine line;
  std::ostringstream out, err;
  ASSERT_EQ(parseArguments(*batchCommandLine(line), arguments, out, err), std::nullopt) << err.str();
  testing::ScriptedInterface ui;
  ui.listPath = line.listPath;
  ui.options = line.options;
  ui.yesNoAnswers.assign(100, true);
  AnalysisSettings settings;
  {
    testing::InDirectory inside(dir.path());
    EXPECT_EQ(runBatch(ui, settings, batchWorkOf(line, out)), RunOutcome::finished);
  }

  // Both runs of an option set share this folder, so --examinee-scores must not change any file
  // compared here.
  const fs::path expected = caseDir / "expected" / run.optionSet;
  std::string shown;
  for (const std::string& box : ui.boxes()) {
    if (box.rfind("list dialog", 0) == 0) continue;
    // Drops the box's first word: "note Some text" is kept as "Some text". A box without a blank
    // stays whole, because npos + 1 wraps to 0.
    shown += box.substr(box.find(' ') + 1) + "\n";
  }
  if (fs::exists(expected / "stderr.txt")) {
    EXPECT_EQ(shown, testing::readFile(expected / "stderr.txt"));
  }
  // The expected folder decides what is compared, so an extra file from the run goes unnoticed,
  // and stderr.txt matches no extension below.
  for (const fs::directory_entry& entry : fs::directory_iterator(expected)) {
    const std::string name = entry.path().filename().string();
    const std::string want = testing::readFile(entry.path());
    const std::string got = testing::readFile(dir.path() / name);
    if (entry.path().extension() == ".prb") {
      EXPECT_EQ(testing::withoutClockLine(got), testing::withoutClockLine(want)) << name;
    } else if (entry.path().extension() == ".out" || entry.path().extension() == ".qv") {
      // With both ends given, mismatch stops at the shorter text: "abc" against "abcd" is reported
      // as differing from byte 3.
      const auto [first, ignored] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
      EXPECT_TRUE(got == want) << name << " differs from byte " << (first - got.begin()) << " on ("
                               << got.size() << " bytes, expected " << want.size() << ")";
      if (entry.path().extension() == ".qv") {
        // For mathexam.qv this is mathexam-examinees.csv, which must exist exactly when the option
        // was given.
        const fs::path examinees = dir.path() / (entry.path().stem().string() + "-examinees.csv");
        EXPECT_EQ(fs::exists(examinees), withExamineeScores(run)) << examinees;
      }
    }
  }
}

// Without the golden folder beside the repository there is nothing to run;
// say so instead of failing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);
TEST(GoldenCases, AreThere) {
  if (goldenRuns().empty()) GTEST_SKIP() << "no golden cases in " << testing::goldenDir();
}

// goldenRuns() is called while gtest registers the tests, so the option sets are read before any
// test body runs.
INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(goldenRuns()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) { return runName(info.param); });

}  // namespace
}  // namespace marlowen
