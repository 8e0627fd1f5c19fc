#include <iostream>

#include "cli/import_command_line.h"
#include "cli/program_style.h"
#include "import/import_files.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  ImportCommandLine line;
  const auto app = importCommandLine(line);
  if (const auto status = parseArguments(*app, argumentsOf(argc, argv), std::cout, std::cerr)) {
    return *status;
  }

  ImportProblems problems;
  const ImportOutcome outcome = runImport(importJobOf(line), problems);
  std::cerr << problems.text();
  if (!outcome.written) {
    if (!outcome.failure.empty()) std::cerr << app->get_name() << ": " << outcome.failure << "\n";
    return exitError;
  }
  std::cout << "Wrote";
  for (std::size_t k = 0; k < outcome.files.size(); ++k) {
    std::cout << (k == 0 ? " " : k + 1 == outcome.files.size() ? " and " : ", ") << outcome.files[k];
  }
  std::cout << ": " << outcome.examinees << " examinees, " << outcome.items << " items, " << outcome.options
            << " options.\nAnalyse the project with:\n  "
            << analysisCommand(argc > 0 ? argv[0] : "", line.job.base + ".txt") << "\n";
  return exitFinished;
}
