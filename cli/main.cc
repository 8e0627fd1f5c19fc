/*
 * Hands the batch program its arguments, the standard streams and whether standard input and
 * output are each a terminal.
 */
#include <unistd.h>

#include <iostream>

#include "cli/batch_program.h"
#include "cli/program_style.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  reportFileSizeLimitAsWriteFailure();
  return runBatchProgram(argc > 0 ? argv[0] : "", argumentsOf(argc, argv), std::cin, std::cout, std::cerr,
                         {::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1});
}
