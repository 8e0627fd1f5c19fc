#include <unistd.h>

#include <iostream>

#include "app/batch_run.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  std::string problem;
  const std::optional<CommandLine> line =
      parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), problem);
  if (!line) {
    std::cerr << "marlowen-batch: " << problem << "\n" << usageText();
    return exitUsage;
  }
  if (line->help) {
    std::cout << usageText();
    return exitFinished;
  }

  TerminalInterface ui({line->listPath, line->options, line->policy, ::isatty(STDIN_FILENO) == 1,
                        ::isatty(STDOUT_FILENO) == 1},
                       std::cin, std::cout, std::cerr);
  RunSettings settings;
  switch (runBatch(ui, settings)) {
    case RunOutcome::finished:
      return exitFinished;
    case RunOutcome::cancelled:
      return exitCancelled;
    case RunOutcome::failed:
      return exitError;
  }
  return exitError;
}
