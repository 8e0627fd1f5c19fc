#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What every Marlowen command-line program shares: its exit statuses, its
// version, and how it reads its command line.
namespace marlowen {

enum ExitStatus {
  exitFinished = 0,  // the program did all it was asked
  exitError = 1,     // an error ended it
  exitUsage = 2,     // the command line was not understood
  exitCancelled = 3,  // a retry was cancelled or a question answered No
  exitIncomplete = 4,  // it went on, as asked, without output it could not write
};

// The version of the Marlowen programs.
std::string_view marlowenVersion();

// Adds `--version`, which prints "<program name> <version>", to `app`, whose
// name must be the program's name.
void addVersionFlag(CLI::App& app);

// Parses `arguments` (those after the program name). Returns nothing when the
// program should go on; otherwise the status to exit with: exitFinished after
// `--help` or `--version` (printed on `out`), exitUsage after a usage error,
// which `err` gets as one line "<program name>: <what is wrong>" and a
// pointer to `--help`.
std::optional<int> parseArguments(CLI::App& app, const std::vector<std::string>& arguments,
                                  std::ostream& out, std::ostream& err);

// Lets a file-size limit (RLIMIT_FSIZE) fail a write the way a full disk
// does, instead of killing the process with SIGXFSZ in mid-write, so the
// program reports it and leaves nothing half-written. Every main() calls it
// first.
void reportFileSizeLimitAsWriteFailure();

// `text` as one word for a POSIX shell: as it is when it holds nothing but
// letters, digits and _./+-=:,@%, in single quotes otherwise.
std::string shellQuoted(const std::string& text);

// The program `name` beside the program called as `programPath` (argv[0]):
// in the same folder, or plain `name` (from the search path) when
// `programPath` names no folder.
std::string siblingProgram(const std::string& programPath, const std::string& name);

// The arguments of main() after the program name.
std::vector<std::string> argumentsOf(int argc, char** argv);

// A check for an option whose text must be wholly an integer as
// readInteger reads it (optional sign, digits), whatever its size.
CLI::Validator wholeInteger();

// A check for an option whose text must be wholly a number as readDecimal
// reads it (optional sign, digits with an optional point, an optional
// exponent), whatever its size.
CLI::Validator wholeNumber();

}  // namespace marlowen
