#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "cli/terminal_interface.h"

namespace marlowen {

// What the command line of marlowen-batch asks for.
struct CommandLine {
  std::string listPath;
  OptionsAnswer options;  // the option texts as the options dialog would return them
  QuestionPolicy policy = QuestionPolicy::ask;
};

// The parser of marlowen-batch's command line; parsing fills `line`, whose
// option texts start as the options dialog's defaults. `line` must outlive
// the parser.
std::unique_ptr<CLI::App> batchCommandLine(CommandLine& line);

}  // namespace marlowen
