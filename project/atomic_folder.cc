#include "project/atomic_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace marlowen {
namespace fs = std::filesystem;
namespace {

fs::path besideName(const fs::path& target, const char* suffix) {
  return target.parent_path() / ("." + target.filename().string() + suffix);
}

// The target as a whole path that ends with its name, also when it was
// given with a trailing slash.
fs::path absolutePath(const fs::path& target) {
  std::error_code error;
  fs::path whole = fs::absolute(target, error).lexically_normal();
  if (error) whole = target;
  return whole.has_filename() ? whole : whole.parent_path();
}

// Writes `bytes` whole to `descriptor` and closes it.
bool writeAndClose(int descriptor, std::string_view bytes) {
  bool written = true;
  for (std::size_t at = 0; written && at < bytes.size();) {
    const ssize_t count = ::write(descriptor, bytes.data() + at, bytes.size() - at);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) at += static_cast<std::size_t>(count);
  }
  return ::close(descriptor) == 0 && written;
}

// Writes `bytes` whole into the new file `path`. A link or any other file of
// that name makes it fail.
bool writeNewFile(const fs::path& path, std::string_view bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  const bool written = writeAndClose(descriptor, bytes);
  if (!written) ::unlink(path.c_str());
  return written;
}

// Adds `bytes` whole at the end of the file `path`, which must be there and
// be no link.
bool appendToFile(const fs::path& path, std::string_view bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  return descriptor >= 0 && writeAndClose(descriptor, bytes);
}

// Flushes every file of the file system that holds `folder` to disk, and the
// folder itself.
bool syncFileSystem(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::syncfs(descriptor) == 0;
  return ::close(descriptor) == 0 && synced;
}

void syncFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Gives the new folder `made` the permissions of the folder `earlier` it
// replaces, and each of its files and folders those of the one of the same
// name there, so that a report kept private stays private.
void keepPermissions(const fs::path& earlier, const fs::path& made) {
  std::error_code error;
  fs::permissions(made, fs::status(earlier, error).permissions(), error);
  for (auto entry = fs::recursive_directory_iterator(made, error); !error && entry != fs::recursive_directory_iterator();
       entry.increment(error)) {
    const fs::path before = earlier / fs::relative(entry->path(), made, error);
    const fs::file_status status = fs::symlink_status(before, error);
    if (error || fs::is_symlink(status) || !fs::exists(status)) {
      error.clear();
      continue;
    }
    if (fs::is_directory(status) == entry->is_directory(error)) fs::permissions(entry->path(), status.permissions(), error);
    error.clear();
  }
}

}  // namespace

AtomicFolder::AtomicFolder(const fs::path& target)
    : target_(absolutePath(target)), temporary_(besideName(target_, ".new")) {
  std::error_code error;
  fs::create_directories(target_.parent_path(), error);
  lock_.emplace(besideName(target_, ".lock"));
  if (lock_->taken() != LockTaken::held) return;
  // What a killed writer left; nobody else can be writing it while we hold
  // the lock. A link there is removed, not followed.
  fs::remove_all(temporary_, error);
  ready_ = !error && fs::create_directory(temporary_, error) && !error;
}

AtomicFolder::~AtomicFolder() {
  if (ready_ && !committed_) {
    std::error_code error;
    fs::remove_all(temporary_, error);
  }
}

bool AtomicFolder::write(const fs::path& name, std::string_view bytes) {
  if (ok() && !writeNewFile(temporary_ / name, bytes)) failed_ = true;
  return ok();
}

bool AtomicFolder::append(const fs::path& name, std::string_view bytes) {
  if (ok() && !appendToFile(temporary_ / name, bytes)) failed_ = true;
  return ok();
}

bool AtomicFolder::makeFolder(const fs::path& name) {
  std::error_code error;
  if (ok() && (!fs::create_directory(temporary_ / name, error) || error)) failed_ = true;
  return ok();
}

bool AtomicFolder::swapInTwoSteps() {
  // Where the file system cannot exchange two names: the old folder goes to
  // a hidden name of its own and the new one takes its place; for the moment
  // between, the target is missing, never half-written.
  if (errno != EINVAL && errno != ENOSYS) return false;
  const fs::path old = besideName(target_, ".old");
  std::error_code error;
  fs::remove_all(old, error);
  if (::rename(target_.c_str(), old.c_str()) != 0) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    ::rename(old.c_str(), target_.c_str());
    return false;
  }
  fs::rename(old, temporary_, error);
  return true;
}

bool AtomicFolder::commit() {
  if (!ok()) return false;
  struct stat old;
  const bool targetThere = ::lstat(target_.c_str(), &old) == 0;
  const int lookError = targetThere ? 0 : errno;
  if (targetThere && S_ISDIR(old.st_mode)) keepPermissions(target_, temporary_);
  if (!syncFileSystem(temporary_)) return false;
  if (!targetThere) {
    if (lookError != ENOENT || ::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  } else {
    // Both names stay taken throughout: the target is the old folder until
    // the exchange, then the new one; the old is removed under the hidden
    // name, where a kill would leave it for the next writer to remove.
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0 &&
        !swapInTwoSteps()) {
      return false;
    }
    std::error_code error;
    fs::remove_all(temporary_, error);
  }
  committed_ = true;
  syncFolder(target_.parent_path());
  return true;
}

}  // namespace marlowen
