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
