#include "project/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace marlowen {
namespace fs = std::filesystem;
namespace {

// Flushes the file or folder at `path` to disk.
bool syncToDisk(const fs::path& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && synced;
}

fs::path besideName(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".new");
}

// The file a path names, through any links; the path itself when it does not
// exist yet.
fs::path resolved(const fs::path& target) {
  std::error_code error;
  const fs::path real = fs::canonical(target, error);
  return error ? fs::absolute(target, error) : real;
}

// Opens the hidden file `path`, creating it when it is missing, and locks it.
// Returns its descriptor, or -1 when it cannot be created or another writer
// holds it. A file of that name that nobody holds was left by a writer that
// was killed: it is taken over, and whoever writes it starts it afresh.
int lockHiddenFile(const fs::path& path) {
  // A writer that held the name may rename or remove it between our open and
  // our lock; only the file that still bears the name will do, so try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return -1;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      ::close(descriptor);
      return -1;
    }
    struct stat held;
    struct stat named;
    if (::fstat(descriptor, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return descriptor;
    }
    ::close(descriptor);
  }
  return -1;
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target, bool startFromTarget)
    : target_(resolved(target)), temporary_(besideName(target_)) {
  lock_ = lockHiddenFile(temporary_);
  if (lock_ < 0) return;
  std::error_code error;
  if (startFromTarget) {
    if (!fs::copy_file(target_, temporary_, fs::copy_options::overwrite_existing, error) || error) {
      discard();
      return;
    }
    stream_.open(temporary_, std::ios::in | std::ios::out | std::ios::binary);
  } else {
    stream_.open(temporary_, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
  }
  ready_ = stream_.good();
  if (!ready_) discard();
}

AtomicFile::~AtomicFile() {
  if (!committed_) discard();
}

void AtomicFile::discard() {
  if (lock_ < 0) return;
  stream_.close();
  // Removed while still locked, so no other writer takes over a file that is
  // about to go.
  std::error_code error;
  fs::remove(temporary_, error);
  ::close(lock_);
  lock_ = -1;
}

bool AtomicFile::commit() {
  if (!ok()) return false;
  stream_.close();
  if (stream_.fail()) return false;
  // The new file keeps the target's permissions and, where the process may
  // set it, its owner; a plain user keeps its own.
  struct stat original;
  if (::stat(target_.c_str(), &original) == 0) {
    if (::chmod(temporary_.c_str(), original.st_mode & 07777) != 0) return false;
    [[maybe_unused]] const int owned = ::chown(temporary_.c_str(), original.st_uid, original.st_gid);
  }
  if (!syncToDisk(temporary_, O_RDONLY)) return false;
  std::error_code error;
  fs::rename(temporary_, target_, error);
  if (error) return false;
  committed_ = true;
  ::close(lock_);
  lock_ = -1;
  syncToDisk(target_.parent_path(), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace marlowen
