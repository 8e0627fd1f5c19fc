/*
 * Ignores the file-size signal before any work, then exits with the status runImportProgram
 * returns.
 */
#include <iostream>

#include "cli/import_program.h"
#include "cli/program_style.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  reportFileSizeLimitAsWriteFailure();
  return runImportProgram(argc > 0 ? argv[0] : "", argumentsOf(argc, argv), std::cout, std::cerr);
}
