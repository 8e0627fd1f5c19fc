#include <iostream>

#include "cli/program_style.h"
#include "cli/report_command_line.h"
#include "cli/report_program.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  ReportCommandLine line;
  const auto app = reportCommandLine(line);
  if (const auto status = parseArguments(*app, argumentsOf(argc, argv), std::cout, std::cerr)) {
    return *status;
  }
  return runReport(line, std::cout, std::cerr);
}
