#include "cli/batch_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/program_style.h"
#include "tests/support/project_builder.h"
#include "tests/support/statistical_file.h"

namespace marlowen {
namespace {

// The whole program on a list file it cannot open: the exit status tells how
// the run ended, and every message goes to the error stream.
TEST(BatchProgram, ExitStatusAndStreams) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"--smoothing", "x", "list.txt"}, exitUsage, "marlowen-batch: "},
      {{"--replicates", "5", "list.txt"}, exitUsage, "marlowen-batch: --replicates requires --compare-groups"},
      {{"--no-purify", "list.txt"}, exitUsage, "marlowen-batch: --no-purify requires --compare-groups"},
      {{"--compare-groups", "--seed", "-3", "list.txt"}, exitUsage,
       "marlowen-batch: --seed: \"-3\" is not a whole number from 0 to 9223372036854775807"},
      {{"--compare-groups", "--suggest-smoothing", "list.txt"}, exitUsage, "marlowen-batch: --suggest-smoothing excludes --compare-groups"},
      {{"--no", "/nonexistent/list.txt"}, exitCancelled,
       "Input file error: Unable to open file /nonexistent/list.txt (looked for in /nonexistent)\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(runBatchProgram("marlowen-batch", c.arguments, in, out, err, {}), c.status) << c.arguments.front();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(err.str().starts_with(c.err)) << err.str();
  }
}

// A data file where a list of projects belongs is named for what it is, with
// the commands that import it and analyse the project.
TEST(BatchProgram, DataFilesAreNamedWithTheImportCommand) {
  testing::TempDir dir;
  testing::writeFile(dir.file("bfi.csv"), "id,A1\n1,2\n");
  ASSERT_TRUE(testing::writeStatisticalFile(dir.file("bfi.data"), testing::StatisticalKind::spss,
                                            {{"A1", "", {1, 2}, {}, {}, {}, {}}}));
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("bfi.csv"), "a CSV file of answers"},
      {dir.file("bfi.data"), "an SPSS data file"},
  };
  for (const auto& [path, what] : cases) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(runBatchProgram("marlowen-batch", {path}, in, out, err, {}), exitError);
    const std::string base = dir.file("bfi");
    EXPECT_EQ(err.str(), "marlowen-batch: " + path + " is " + what +
                             ", not a list of projects or a project file; make a project of it first:\n"
                             "  marlowen-import " + path + " " + base + "\nthen analyse it:\n  marlowen-batch " + base +
                             ".txt\n");
  }
}

}  // namespace
}  // namespace marlowen
