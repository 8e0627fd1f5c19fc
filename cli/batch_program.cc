/*
 * Takes one call of the batch program from its arguments to its exit status. The arguments are
 * parsed first, then the list path is tested for being a data file, and only after both does the
 * run start, on a TerminalInterface built from the parsed line. How the run ended alone decides
 * the status.
 */
#include "cli/batch_program.h"

#include "app/batch_run.h"
#include "cli/command_line.h"
#include "cli/data_file_notice.h"
#include "cli/program_style.h"

namespace marlowen {

int runBatchProgram(const std::string& programPath, const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                    std::ostream& err, TerminalSides terminal) {
  // The parser keeps references into line, so line is declared first and destroyed last.
  CommandLine line;
  const auto app = batchCommandLine(line);
  if (const auto status = parseArguments(*app, arguments, out, err)) {
    return *status;
  }
  if (const std::optional<std::string> notice = dataFileNotice(line.listPath)) {
    err << "marlowen-batch: " << *notice << std::flush;
    return exitError;
  }

  // The suggestion's and the comparison's tables are all they write on
  // standard output.
  TerminalInterface ui({line.listPath, line.options, line.policy, terminal.input, terminal.output,
                        !line.tablesOnly()},
                       in, out, err);
  AnalysisSettings settings;
  const RunOutcome outcome = runBatch(ui, settings, batchWorkOf(line, out));
  if (outcome == RunOutcome::finished || outcome == RunOutcome::finishedWithMissingFiles) {
    err << ui.resultSummary(siblingProgram(programPath, "marlowen-report")) << std::flush;
  }
  switch (outcome) {
    case RunOutcome::finished:
      return exitFinished;
    case RunOutcome::finishedWithMissingFiles:
      return exitIncomplete;
    case RunOutcome::cancelled:
      return exitCancelled;
    case RunOutcome::failed:
      return exitError;
  }
  // Reached only by an outcome that no case names.
  return exitError;
}

}  // namespace marlowen
