/*
 * Carries one command line through parsing, import and report. The parser fills an
 * ImportCommandLine, importJobOf turns that into the job for runImport, and the outcome's
 * `written` decides between an error line and the summary.
 */
#include "cli/import_program.h"

#include "cli/import_command_line.h"
#include "cli/program_style.h"
#include "import/import_files.h"

namespace marlowen {

int runImportProgram(const std::string& programPath, const std::vector<std::string>& arguments,
                     std::ostream& out, std::ostream& err) {
  ImportCommandLine line;
  const auto app = importCommandLine(line);
  if (const auto status = parseArguments(*app, arguments, out, err)) {
    return *status;
  }

  ImportProblems problems;
  const ImportOutcome outcome = runImport(importJobOf(line), problems);
  err << problems.text();
  if (!outcome.written) {
    // An empty `failure` adds no line of its own; the problems printed above and the exit status
    // then have to do.
    if (!outcome.failure.empty()) err << app->get_name() << ": " << outcome.failure << "\n";
    return exitError;
  }
  out << "Wrote";
  for (std::size_t k = 0; k < outcome.files.size(); ++k) {
    // Two names read "a and b", four "a, b, c and d".
    out << (k == 0 ? " " : k + 1 == outcome.files.size() ? " and " : ", ") << outcome.files[k];
  }
  out << ": " << outcome.examinees << " examinees, " << outcome.items << " items, " << outcome.options
      << " options.\nAnalyse the project with:\n  " << analysisCommand(programPath, line.job.base + ".txt")
      << "\n";
  return exitFinished;
}

}  // namespace marlowen
