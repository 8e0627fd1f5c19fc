#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace marlowen {

// Which of the program's standard streams are terminals: questions are asked
// only on a terminal, and the progress is drawn only on one.
struct TerminalSides {
  bool input = false;
  bool output = false;
};

// marlowen-batch as a whole: parses `arguments` (those after the program
// name), then runs the batch the command line asks for, asking its questions
// on `in`, printing the suggestion's tables and the progress on `out` and
// every message on `err`; after a finished run, the result files and the
// report command follow on `err`. `programPath` is the program as it was
// called, which the report command's program is found beside. Returns the
// exit status.
int runBatchProgram(const std::string& programPath, const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                    std::ostream& err, TerminalSides terminal);

}  // namespace marlowen
