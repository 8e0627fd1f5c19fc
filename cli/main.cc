#include <unistd.h>

#include <csignal>

#include <iostream>

#include "app/batch_run.h"
#include "cli/command_line.h"
#include "cli/program_style.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  // A file-size limit then fails a write the way a full disk does, and the
  // run reports it, instead of the program being killed in mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  CommandLine line;
  const auto app = batchCommandLine(line);
  if (const auto status = parseArguments(*app, argumentsOf(argc, argv), std::cout, std::cerr)) {
    return *status;
  }

  // The suggestion's tables are all it writes on standard output.
  TerminalInterface ui({line.listPath, line.options, line.policy, ::isatty(STDIN_FILENO) == 1,
                        ::isatty(STDOUT_FILENO) == 1, !line.suggestSmoothing},
                       std::cin, std::cout, std::cerr);
  RunSettings settings;
  switch (runBatch(ui, settings, batchWorkOf(line, std::cout))) {
    case RunOutcome::finished:
      return exitFinished;
    case RunOutcome::finishedWithMissingFiles:
      return exitIncomplete;
    case RunOutcome::cancelled:
      return exitCancelled;
    case RunOutcome::failed:
      return exitError;
  }
  return exitError;
}
