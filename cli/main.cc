#include <unistd.h>

#include <csignal>

#include <iostream>

#include "cli/batch_program.h"
#include "cli/program_style.h"

int main(int argc, char** argv) {
  using namespace marlowen;
  // A file-size limit then fails a write the way a full disk does, and the
  // run reports it, instead of the program being killed in mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  return runBatchProgram(argumentsOf(argc, argv), std::cin, std::cout, std::cerr,
                         {::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1});
}
