#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "app/batch_run.h"
#include "app/group_comparison_run.h"
#include "cli/terminal_interface.h"
#include "stats/item_flags.h"
#include "stats/trait_estimate.h"

namespace marlowen {

// What the command line of marlowen-batch asks for.
struct CommandLine {
  std::string listPath;
  OptionsAnswer options;  // the option texts as the options dialog would return them
  QuestionPolicy policy = QuestionPolicy::ask;
  bool suggestSmoothing = false;  // print the smoothing suggestion instead of analysing
  bool examineeScores = false;    // also write every project's examinee file
  bool itemStatistics = false;    // asked for the item analysis files, which every analysis writes
  FlagThresholds flagThresholds;  // of the item analysis files' flags
  TraitMethod traitMethod = TraitMethod::maximumLikelihood;  // of the examinee file
  bool compareGroups = false;     // compare the groups of every project instead of analysing
  GroupComparisonRequest groups;  // how, with compareGroups
  // Whether the run writes nothing but its tables to standard output.
  bool tablesOnly() const { return suggestSmoothing || compareGroups; }
};

// The parser of marlowen-batch's command line; parsing fills `line`, whose
// option texts start as the options dialog's defaults. `line` must outlive
// the parser.
std::unique_ptr<CLI::App> batchCommandLine(CommandLine& line);

// The run `line` asks for: the analysis, the analysis with the examinee or
// item analysis files, the smoothing suggestion or the group comparison,
// whose tables go to `tables` (which must outlive the run). Each takes a
// project file given as the list file as a list of that project alone, and
// names the result files it wrote.
BatchWork batchWorkOf(const CommandLine& line, std::ostream& tables);

}  // namespace marlowen
