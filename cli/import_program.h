#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace marlowen {

// marlowen-import as a whole: parses `arguments` (those after the program
// name), imports what the command line asks for, prints every problem on
// `err` and, once the files are written, what was written and the command
// that analyses the project on `out`. `programPath` is the program as it was
// called, which the printed command's program is found beside. Returns the
// exit status.
int runImportProgram(const std::string& programPath, const std::vector<std::string>& arguments,
                     std::ostream& out, std::ostream& err);

}  // namespace marlowen
