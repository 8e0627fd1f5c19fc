#include "project/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace marlowen {
namespace fs = std::filesystem;

LockTaken lockFile(const fs::path& path, int& descriptor) {
  // A holder may remove the name between our open and our lock; only the
  // file that still bears the name will do, so try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return LockTaken::cannotCreate;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      const int cause = errno;
      ::close(descriptor);
      descriptor = -1;
      errno = cause;
      return cause == EWOULDBLOCK ? LockTaken::heldElsewhere : LockTaken::cannotCreate;
    }
    struct stat held;
    struct stat named;
    if (::fstat(descriptor, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return LockTaken::held;
    }
    ::close(descriptor);
    descriptor = -1;
  }
  return LockTaken::heldElsewhere;
}

fs::path lockFileOf(const fs::path& file) {
  std::error_code error;
  fs::path named = fs::canonical(file, error);
  if (error) named = fs::absolute(file, error);
  return named.parent_path() / ("." + named.filename().string() + ".lock");
}

FileLock::FileLock(const fs::path& path) : path_(path), taken_(lockFile(path_, descriptor_)) {}

FileLock::~FileLock() {
  if (descriptor_ < 0) return;
  // Removed while still held, so nobody takes over a file that is about to go.
  std::error_code error;
  fs::remove(path_, error);
  ::close(descriptor_);
}

}  // namespace marlowen
