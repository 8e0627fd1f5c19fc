#include "project/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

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

}  // namespace

AtomicFile::AtomicFile(const fs::path& target, bool startFromTarget)
    : target_(startFromTarget ? resolved(target) : absolutePath(target)), temporary_(besideName(target_)) {
  if (lockFile(temporary_, lock_) != LockTaken::held) return;
  std::error_code error;
  if (startFromTarget) {
    if (!fs::copy_file(target_, temporary_, fs::copy_options::overwrite_existing, error) || error) {
      discard();
      return;
    }
    ready_ = buffer_.open(temporary_, std::ios::in | std::ios::out | std::ios::binary) != nullptr;
  } else {
    ready_ = buffer_.open(temporary_, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc) != nullptr;
  }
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
  std::error_code error;
  fs::remove(temporary_, error);
  ::close(lock_);
  lock_ = -1;
}

bool AtomicFile::commit() {
  AtomicFile* const self = this;
  const std::size_t oneStep = 1;
  return commitTogether(std::span(&self, 1), std::span(&oneStep, 1)) == 1;
}

bool AtomicFile::finishWriting() {
  if (!ok()) return false;
  buffer_.writeBackThrough(-1);
  if (buffer_.close() == nullptr) return false;
  // The new file keeps the permissions of the file it replaces and, where
  // the process may set it, its owner; a plain user keeps its own. A file in
  // a new place (or in place of a link) gets what the umask gives, also when
  // it took over a hidden file that was made otherwise.
  struct stat original;
  if (::lstat(target_.c_str(), &original) == 0 && S_ISREG(original.st_mode)) {
    if (::chmod(temporary_.c_str(), original.st_mode & 07777) != 0) return false;
    [[maybe_unused]] const int owned = ::chown(temporary_.c_str(), original.st_uid, original.st_gid);
  } else if (::chmod(temporary_.c_str(), newFileMode()) != 0) {
    return false;
  }
  return true;
}

bool AtomicFile::putInPlace() {
  std::error_code error;
  fs::rename(temporary_, target_, error);
  if (error) return false;
  committed_ = true;
  ::close(lock_);
  lock_ = -1;
  return true;
}

std::size_t AtomicFile::commitTogether(std::span<AtomicFile* const> files, std::span<const std::size_t> steps) {
  // Every file's pages go to the disk at once before any is waited for, so
  // that the flushes overlap.
  std::size_t ready = 0;
  while (ready < files.size() && files[ready]->finishWriting()) ++ready;
  for (std::size_t k = 0; k < ready; ++k) queueForDisk(files[k]->lock_);
  std::size_t flushed = 0;
  while (flushed < ready && syncToDisk(files[flushed]->temporary_, O_RDONLY)) ++flushed;
  std::size_t placed = 0;
  for (const std::size_t count : steps) {
    const std::size_t stepStart = placed;
    while (placed < std::min(stepStart + count, flushed) && files[placed]->putInPlace()) ++placed;
    std::vector<fs::path> folders;
    for (std::size_t k = stepStart; k < placed; ++k) {
      const fs::path folder = files[k]->target_.parent_path();
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const fs::path& folder : folders) syncToDisk(folder, O_RDONLY | O_DIRECTORY);
    if (placed < stepStart + count) break;
  }
  return placed;
}

}  // namespace marlowen
