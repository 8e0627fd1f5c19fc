#include "project/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "project/system_cause.h"

namespace marlowen {
namespace fs = std::filesystem;

ProjectLock::ProjectLock(const fs::path& project) : lockPath_(lockFileOf(project)) {
  taken_ = lockFile(lockPath_, lockFile_);
  cause_ = errno;
  if (taken_ != LockTaken::held) return;
  // A project the run cannot open has no file to lock; the run says why
  // when it reads the project.
  projectFile_ = ::open(project.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (projectFile_ < 0 || ::flock(projectFile_, LOCK_EX | LOCK_NB) == 0) return;
  cause_ = errno;
  taken_ = cause_ == EWOULDBLOCK ? LockTaken::heldElsewhere : LockTaken::cannotCreate;
  ::close(projectFile_);
  projectFile_ = -1;
  ::unlink(lockPath_.c_str());
  ::close(lockFile_);
  lockFile_ = -1;
}

ProjectLock::~ProjectLock() {
  if (projectFile_ >= 0) ::close(projectFile_);
  if (lockFile_ < 0) return;
  // Removed while still held, so nobody takes over a file that is about to go.
  ::unlink(lockPath_.c_str());
  ::close(lockFile_);
}

std::string ProjectLock::refusal(const std::string& projectPath) const {
  switch (taken_) {
    case LockTaken::held:
      return {};
    case LockTaken::heldElsewhere:
      return "Project file " + projectPath + " is in use by another run";
    case LockTaken::cannotCreate:
      break;
  }
  return "Project file " + projectPath + " cannot be locked\n" + fileCauseLine(lockPath_.string(), cause_);
}

}  // namespace marlowen
