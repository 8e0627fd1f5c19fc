#pragma once

#include <filesystem>
#include <string>

#include "project/file_lock.h"

namespace marlowen {

// The lock of one project, held by every run that writes the project or the
// files beside it, for as long as the object lives. It is two locks: the
// lock file ".<name>.lock" beside the project (through any links, see
// lockFileOf), which a run that replaces the project file keeps holding for
// the project's name, and a lock on the project file itself, so that a run
// that reaches the same file under another name (a hard link) finds it held
// too. A project file that is not there yet (a new import) has only the
// first. Taking them never waits.
class ProjectLock {
 public:
  explicit ProjectLock(const std::filesystem::path& project);
  ~ProjectLock();
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  LockTaken taken() const { return taken_; }

  // Returns why the lock is not held, as the message a run that is refused
  // shows: "Project file P is in use by another run", or "Project file P
  // cannot be locked" with the lock file and the cause on the next line (a
  // link or a folder at its name, no permission); empty while it is held.
  std::string refusal(const std::string& projectPath) const;

 private:
  std::filesystem::path lockPath_;
  int lockFile_ = -1;
  int projectFile_ = -1;
  LockTaken taken_ = LockTaken::cannotCreate;
  int cause_ = 0;  // errno of a lock that could not be taken
};

}  // namespace marlowen
