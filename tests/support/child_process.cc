/*
 * Starts a program with fork and exec, its output going to files, and collects how it ended. The
 * constructor returns without waiting for the child; callers then poll, wait with a deadline or
 * block. All of these share one flag that records whether the child was reaped, after which its
 * process id is no longer used, since the system may give it to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace marlowen::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& dir, std::optional<std::uint64_t> fileSizeLimit,
                           std::optional<std::uint64_t> addressSpaceLimit) {
  // Everything the child needs is prepared before the fork: between fork and
  // exec only plain system calls are made.
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The pointers refer into words, which must not change from here until the exec.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string outPath = output_.file("out");
  const std::string errPath = output_.file("err");
  const std::string folder = dir.string();

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed setup shows up as exit status 127, as does a failed exec, and not as an exception
    // in the parent.
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(folder.c_str()) != 0) {
      ::_exit(127);
    }
    if (fileSizeLimit) {
      // Soft and hard limit are set alike, so an unprivileged program cannot raise its own. The
      // limit also covers the files that catch its output.
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    if (addressSpaceLimit) {
      const rlimit limit{*addressSpaceLimit, *addressSpaceLimit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (reaped_) return;
  kill();
  // Reaps the killed child, which would otherwise remain as a zombie.
  wait();
}

bool ChildProcess::ended() {
  // With WNOHANG, waitpid returns 0 while the child still runs.
  if (!reaped_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return reaped_;
}

bool ChildProcess::endsWithin(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The child is checked before the clock, so even a limit of zero looks once.
  while (!ended()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ChildProcess::kill() {
  if (!reaped_) ::kill(pid_, SIGKILL);
}

ChildResult ChildProcess::wait() {
  while (!reaped_) {
    // Tries again when a signal interrupts the call.
    if (::waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
  }
  ChildResult result;
  // Only one of the two applies: after SIGKILL, exitStatus stays -1 and signal is 9.
  if (WIFEXITED(status_)) result.exitStatus = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) result.signal = WTERMSIG(status_);
  result.out = readFile(output_.file("out"));
  result.err = readFile(output_.file("err"));
  return result;
}

ChildResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& dir, std::optional<std::uint64_t> fileSizeLimit) {
  return ChildProcess(program, arguments, dir, fileSizeLimit).wait();
}

}  // namespace marlowen::testing
