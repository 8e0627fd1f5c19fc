#include <cstdlib>
#include <iostream>

#include "cli/program_style.h"
#include "cli/report_program.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  reportFileSizeLimitAsWriteFailure();
  const int status = runReportProgram(argc > 0 ? argv[0] : "", argumentsOf(argc, argv), std::cout, std::cerr);
  // Qt's global objects are not destroyed: after memory ran out inside Qt,
  // its thread pool may wait for a thread that never started, or its font
  // database for a lock that is never released. Every file is closed by now.
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(status);
}
