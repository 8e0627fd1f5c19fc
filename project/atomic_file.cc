#include "project/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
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
  std::random_device random;
  return target.parent_path() /
         ("." + target.filename().string() + ".new-" + std::to_string(random() % 1000000000u));
}

// The file a path names, through any links; the path itself when it does not
// exist yet.
fs::path resolved(const fs::path& target) {
  std::error_code error;
  const fs::path real = fs::canonical(target, error);
  return error ? fs::absolute(target, error) : real;
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target, bool startFromTarget)
    : target_(resolved(target)), temporary_(besideName(target_)) {
  std::error_code error;
  if (startFromTarget) {
    if (!fs::copy_file(target_, temporary_, fs::copy_options::overwrite_existing, error) || error) {
      fs::remove(temporary_, error);
      return;
    }
    stream_.open(temporary_, std::ios::in | std::ios::out | std::ios::binary);
  } else {
    stream_.open(temporary_, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
  }
  ready_ = stream_.good();
  if (!ready_) fs::remove(temporary_, error);
}

AtomicFile::~AtomicFile() {
  if (!ready_ || committed_) return;
  stream_.close();
  std::error_code error;
  fs::remove(temporary_, error);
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
  syncToDisk(target_.parent_path(), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace marlowen
