#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen::testing {

// How a child process ended and what it printed.
struct ChildResult {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;       // the signal that ended it, or 0
  std::string out;      // standard output
  std::string err;      // standard error
};

// A program run as a child process, the way a script would run it: in the
// folder `dir`, standard input from /dev/null, standard output and error
// caught in files of the object's own. With `fileSizeLimit`, the child may
// write no file beyond that many bytes (RLIMIT_FSIZE); with
// `addressSpaceLimit`, it may map no more than that many bytes of memory
// (RLIMIT_AS), so that its allocations fail beyond it. A child still running
// when the object goes is killed.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& dir, std::optional<std::uint64_t> fileSizeLimit = {},
               std::optional<std::uint64_t> addressSpaceLimit = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the child has ended (it is then reaped). Does not wait.
  bool ended();
  // Whether the child ended within `limit`, waiting for it that long at most.
  bool endsWithin(std::chrono::milliseconds limit);
  // Sends SIGKILL, unless the child has ended already.
  void kill();
  // Waits for the child to end and returns how it ended.
  ChildResult wait();

 private:
  TempDir output_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

// Runs `program` to its end; see ChildProcess.
ChildResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& dir, std::optional<std::uint64_t> fileSizeLimit = {});

}  // namespace marlowen::testing
