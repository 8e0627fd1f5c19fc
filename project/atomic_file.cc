#include "project/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>

#include "project/file_lock.h"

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

fs::path absolutePath(const fs::path& target) {
  std::error_code error;
  const fs::path whole = fs::absolute(target, error);
  return error ? target : whole;
}

// The file a path names, through any links; the path itself when it does not
// exist yet.
fs::path resolved(const fs::path& target) {
  std::error_code error;
  const fs::path real = fs::canonical(target, error);
  return error ? absolutePath(target) : real;
}

// The process's umask, read without changing it (umask() would, for a moment
// in which another thread could create a file).
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The permissions a new file gets: what open() gives a file created with
// 0666 under the process's umask.
mode_t newFileMode() { return 0666 & ~currentUmask(); }

// The name through which the open file `descriptor` can be opened again,
// whatever has happened to its own name since.
std::string descriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// Clears the name `temporary` for a new hidden file: whatever stands there
// (a file a killed writer left, a link, a hard link to another file) loses
// the name and is never opened for writing, so the file it names keeps its
// contents. Returns LockTaken::heldElsewhere when a writer that is still
// running holds the file there, cannotCreate when a folder or anything else
// cannot be taken away.
LockTaken clearTemporaryName(const fs::path& temporary) {
  struct stat standing;
  if (::lstat(temporary.c_str(), &standing) != 0) return errno == ENOENT ? LockTaken::held : LockTaken::cannotCreate;
  if (S_ISDIR(standing.st_mode)) {
    errno = EISDIR;
    return LockTaken::cannotCreate;
  }
  if (S_ISREG(standing.st_mode)) {
    // A writer holds its hidden file locked from before it had a name.
    const int held = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (held >= 0) {
      const bool busy = ::flock(held, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      ::close(held);
      if (busy) return LockTaken::heldElsewhere;
    }
  }
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return LockTaken::cannotCreate;
  return LockTaken::held;
}

// Makes the hidden file `temporary` anew, locked before it has its name, so
// that no other writer ever finds it unlocked: an unnamed file of the folder
// is linked in under the name or, where the file system has no unnamed
// files, a file made under a name of this process's own. On LockTaken::held
// `descriptor` is the open, locked, empty file, which the caller owns.
LockTaken createTemporary(const fs::path& temporary, int& descriptor) {
  static std::atomic<unsigned> made{0};
  const fs::path folder = temporary.parent_path();
  for (int attempt = 0; attempt < 4; ++attempt) {
    fs::path ownName;
    descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return LockTaken::cannotCreate;
      ownName = temporary;
      ownName += "." + std::to_string(::getpid()) + "-" + std::to_string(made++);
      descriptor = ::open(ownName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (descriptor < 0) return LockTaken::cannotCreate;
    }
    ::flock(descriptor, LOCK_EX | LOCK_NB);  // new: nobody else has it
    const int linked = ownName.empty() ? ::linkat(AT_FDCWD, descriptorPath(descriptor).c_str(), AT_FDCWD,
                                                  temporary.c_str(), AT_SYMLINK_FOLLOW)
                                       : ::link(ownName.c_str(), temporary.c_str());
    const int linkError = errno;
    if (!ownName.empty()) ::unlink(ownName.c_str());
    if (linked == 0) return LockTaken::held;
    ::close(descriptor);
    descriptor = -1;
    if (linkError != EEXIST) {
      errno = linkError;
      return LockTaken::cannotCreate;
    }
    const LockTaken cleared = clearTemporaryName(temporary);
    if (cleared != LockTaken::held) return cleared;
  }
  return LockTaken::heldElsewhere;
}

// Copies the whole file at `source` into the open, empty file `descriptor`.
bool copyInto(const fs::path& source, int descriptor) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  char block[1 << 16];
  bool copied = true;
  for (;;) {
    const ssize_t got = ::read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    for (ssize_t done = 0; done < got && copied;) {
      const ssize_t put = ::write(descriptor, block + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      copied = put > 0;
      if (copied) done += put;
    }
    if (!copied) break;
  }
  ::close(from);
  return copied;
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target, bool startFromTarget)
    : target_(startFromTarget ? resolved(target) : absolutePath(target)), temporary_(besideName(target_)) {
  if (createTemporary(temporary_, lock_) != LockTaken::held) return;
  if (startFromTarget && !copyInto(target_, lock_)) {
    discard();
    return;
  }
  // Opened again through the descriptor, so that what is written goes to
  // this file whatever comes to stand at its name.
  constexpr auto mode = std::ios::in | std::ios::out | std::ios::binary;
  ready_ = buffer_.open(descriptorPath(lock_), mode) != nullptr || buffer_.open(temporary_, mode) != nullptr;
  if (ready_) buffer_.writeBackThrough(lock_);
  if (!ready_) discard();
}

AtomicFile::~AtomicFile() {
  if (!committed_) discard();
}

void AtomicFile::discard() {
  if (lock_ < 0) return;
  buffer_.writeBackThrough(-1);
  buffer_.close();
  // Removed while still locked, so no other writer takes over a file that is
  // about to go.
  if (holdsName()) ::unlink(temporary_.c_str());
  ::close(lock_);
  lock_ = -1;
}

bool AtomicFile::commit() {
  if (!finishWriting() || !syncToDisk(temporary_, O_RDONLY) || !putInPlace()) return false;
  syncToDisk(target_.parent_path(), O_RDONLY | O_DIRECTORY);
  return true;
}

bool AtomicFile::finishWriting() {
  if (!ok()) return false;
  buffer_.writeBackThrough(-1);
  if (buffer_.close() == nullptr) return false;
  // The new file keeps the permissions of the file it replaces and, where
  // the process may set it, its owner; a plain user keeps its own. A file in
  // a new place (or in place of a link) gets what the umask gives.
  struct stat original;
  if (::lstat(target_.c_str(), &original) == 0 && S_ISREG(original.st_mode)) {
    if (::chmod(temporary_.c_str(), original.st_mode & 07777) != 0) return false;
    [[maybe_unused]] const int owned = ::chown(temporary_.c_str(), original.st_uid, original.st_gid);
  } else if (::chmod(temporary_.c_str(), newFileMode()) != 0) {
    return false;
  }
  return true;
}

bool AtomicFile::holdsName() const {
  struct stat held;
  struct stat named;
  return ::fstat(lock_, &held) == 0 && ::lstat(temporary_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool AtomicFile::putInPlace() {
  // Only this writer's own file goes in place, never one put at its name.
  if (!holdsName()) return false;
  std::error_code error;
  fs::rename(temporary_, target_, error);
  if (error) return false;
  committed_ = true;
  ::close(lock_);
  lock_ = -1;
  return true;
}

}  // namespace marlowen
