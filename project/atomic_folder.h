#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "project/file_lock.h"

namespace marlowen {

// A folder that takes the place of `target` in one step, or not at all, as
// AtomicFile does for a file. Its files are written into the new hidden
// folder ".<name>.new" beside the target while the lock ".<name>.lock" is
// held (see FileLock); commit() flushes them to disk and swaps the new
// folder with whatever stands at the target (a folder, a file or a link,
// which is replaced, not followed), then removes the old one. A crash, a
// kill or a full disk therefore leaves the old folder whole, or the new one.
// Without a commit the new folder is removed when the object goes; one that
// a killed writer left is removed by the next AtomicFolder of the target.
class AtomicFolder {
 public:
  // Creates the new folder beside `target`, making the target's parent
  // folders where missing. Check ok().
  explicit AtomicFolder(const std::filesystem::path& target);
  ~AtomicFolder();
  AtomicFolder(const AtomicFolder&) = delete;
  AtomicFolder& operator=(const AtomicFolder&) = delete;

  // Whether the new folder exists and every write so far succeeded.
  bool ok() const { return ready_ && !failed_; }
  // Whether the new folder could not be made because another writer holds
  // the target's lock.
  bool heldElsewhere() const { return lock_ && lock_->taken() == LockTaken::heldElsewhere; }

  // Writes `bytes` as the new file `name` (a path relative to the folder,
  // whose folders must have been made by makeFolder). Returns false, and
  // the folder is no longer ok(), when the file cannot be written whole.
  bool write(const std::filesystem::path& name, std::string_view bytes);

  // Adds `bytes` at the end of the file `name` that write() made, for a file
  // written in parts. Returns false, and the folder is no longer ok(), when
  // they cannot be written whole.
  bool append(const std::filesystem::path& name, std::string_view bytes);

  // Makes the folder `name` (relative to the folder). Returns false, and the
  // folder is no longer ok(), when it cannot.
  bool makeFolder(const std::filesystem::path& name);

  // Puts the new folder in the target's place. Returns false, leaving the
  // target as it was, when anything on the way fails.
  bool commit();

 private:
  // Puts the new folder in place where the exchange of two names is not to
  // be had; the old one is then under the hidden new name.
  bool swapInTwoSteps();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::optional<FileLock> lock_;
  bool ready_ = false;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace marlowen
