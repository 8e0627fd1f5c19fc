#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "cli/flag_thresholds_option.h"
#include "report/display_scale.h"

namespace marlowen {

// What the command line of marlowen-report asks for.
struct ReportCommandLine {
  std::string projectPath;
  std::string outFolder;  // empty: the default folder beside the project
  DisplayScale scale = DisplayScale::normal;
  bool pdf = false;
  bool png = false;
  bool inputScores = false;  // the item analysis takes the score file's scores as its criterion
  bool force = false;  // replace the folder even when it is not a report folder
  std::string programPath;  // how the program was called (argv[0]), to name marlowen-batch beside it
  bool groups = false;       // the group comparison must be there (it is shown whenever it is)
  bool groupOptions = false;  // also every group's option curves, which must then be there
  FlagThresholds flagThresholds;  // of the item statistics' flags
};

// The parser of marlowen-report's command line; parsing fills `line`, which
// must outlive the parser.
std::unique_ptr<CLI::App> reportCommandLine(ReportCommandLine& line);

}  // namespace marlowen
