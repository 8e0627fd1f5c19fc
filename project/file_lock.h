#pragma once

#include <filesystem>

namespace marlowen {

// How taking a lock file ended.
enum class LockTaken {
  held,             // this process holds it now
  heldElsewhere,    // another process (or another descriptor of this one) holds it
  cannotCreate,     // the file cannot be made or opened there (no rights, no folder, a link)
};

// Opens the file `path`, creating it (with the permissions the umask gives)
// when it is missing, and locks it (flock) without waiting. On
// LockTaken::held, `descriptor` is the open, locked file, which the caller
// owns: it holds the lock until it closes it, and removes the file, while
// still holding it, when it is done with the name. A file of that name that
// nobody holds was left by a process that died: it is taken over, contents
// and all. A link at `path` is never opened. On LockTaken::cannotCreate
// errno says why.
LockTaken lockFile(const std::filesystem::path& path, int& descriptor);

// The lock file of the file `file` names: ".<name>.lock" beside it, through
// any links, so that two paths of one file share one lock.
std::filesystem::path lockFileOf(const std::filesystem::path& file);

// A lock held on the file `path` (see lockFile) for as long as the
// object lives; the lock file is removed when it goes. A process that dies
// lets go of it at once, and the file it leaves is taken over by the next
// FileLock.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  LockTaken taken() const { return taken_; }

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
  LockTaken taken_;
};

}  // namespace marlowen
