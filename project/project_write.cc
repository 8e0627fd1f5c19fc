#include "project/project_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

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

bool writeRecords(const std::string& path, const QVScale& header, std::span<const QVItems> items,
                  std::span<const QVOptions> options) {
  std::int32_t position = firstRecordOffset;
  if (!header.fileput(path, position)) return false;
  for (const QVItems& item : items) {
    if (!item.fileput(path, position)) return false;
  }
  for (const QVOptions& option : options) {
    if (!option.fileput(path, position)) return false;
  }
  return true;
}

}  // namespace

bool writeProjectBack(const std::string& projectPath, const QVScale& header,
                      std::span<const QVItems> items, std::span<const QVOptions> options) {
  std::error_code error;
  const fs::path target = fs::canonical(projectPath, error);
  if (error) return false;
  // The file itself must be writable, as it would be for writing in place.
  if (!std::fstream(target, std::ios::in | std::ios::out | std::ios::binary).good()) return false;
  struct stat original;
  if (::stat(target.c_str(), &original) != 0) return false;

  const fs::path copy = besideName(target);
  const bool written =
      fs::copy_file(target, copy, fs::copy_options::overwrite_existing, error) && !error &&
      writeRecords(copy.string(), header, items, options) &&
      ::chmod(copy.c_str(), original.st_mode & 07777) == 0 && syncToDisk(copy, O_RDONLY);
  if (!written) {
    fs::remove(copy, error);
    return false;
  }
  // Keep the owner where the process may set it; a plain user keeps its own.
  [[maybe_unused]] const int owned = ::chown(copy.c_str(), original.st_uid, original.st_gid);
  fs::rename(copy, target, error);
  if (error) {
    fs::remove(copy, error);
    return false;
  }
  syncToDisk(target.parent_path(), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace marlowen
