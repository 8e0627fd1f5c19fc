#include "cli/batch_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/program_style.h"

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

}  // namespace
}  // namespace marlowen
