#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/terminal_interface.h"

namespace marlowen {

// Exit statuses of marlowen-batch.
enum ExitStatus {
  exitFinished = 0,   // every project analysed
  exitError = 1,      // an error notice ended the run
  exitUsage = 2,      // the command line was not understood
  exitCancelled = 3,  // a retry was cancelled or a question answered No
};

// What the command line asks for.
struct CommandLine {
  bool help = false;
  std::string listPath;
  OptionsAnswer options;
  QuestionPolicy policy = QuestionPolicy::ask;
};

// Parses the arguments after the program name. Options not given keep the
// options dialog's default texts. Returns nothing and sets `problem` when the
// arguments are not understood.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& problem);

// The text printed by --help.
std::string usageText();

}  // namespace marlowen
