#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <span>
#include <string>

#include "project/writeback_buffer.h"

namespace marlowen {

// A file that takes the place of `target` in one step, or not at all: the one
// way every program here writes a file. It is written beside the target under
// the hidden name ".<name>.new", made new and locked before it bears the
// name, and held locked while it exists;
// commit() flushes it to disk, gives it the target's permissions and owner
// (when the target is an existing file; a new file gets the permissions the
// umask gives) and renames it over the target, then flushes the folder. A
// crash, a kill or a full disk therefore leaves either the old target or the
// complete new file. Without a commit the new file is removed when the object
// goes. Whatever stands at the hidden name and no running writer holds (a
// file a killed writer left, a link, a hard link to another file) is removed
// first, never written through, so at most one is ever left beside a target.
// While another writer holds it, a second AtomicFile of the same target is
// not ok(). A large file is queued for writing to disk
// while it is written (WritebackBuffer), so that the flush of a commit waits
// only for its end.
class AtomicFile {
 public:
  // Creates the new file beside `target`. With `startFromTarget` the new file
  // begins as a copy of the target, which must exist, and a link at `target`
  // is followed: the file it names is the one replaced (an edit of the
  // user's file). Otherwise the new file begins empty and takes the name
  // itself: a link at `target` is replaced, never written through. Check ok().
  AtomicFile(const std::filesystem::path& target, bool startFromTarget);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Whether the new file exists and every write so far succeeded.
  bool ok() const { return ready_ && stream_.good(); }

  // The new file, open for reading and writing, binary, at offset 0.
  std::iostream& stream() { return stream_; }

  // Puts the new file in the target's place. Returns false, leaving the
  // target as it was, when anything on the way fails.
  bool commit();

 private:
  friend bool commitFileSet(std::span<AtomicFile* const> files, std::span<const std::filesystem::path> removed,
                            const std::filesystem::path& journal, std::string& failure);

  // Ends the writing and readies the new file for its place: permissions,
  // owner. Returns false when anything fails.
  bool finishWriting();
  // Renames the new file, which is on disk, over the target.
  bool putInPlace();

  // Removes the hidden file and lets go of it.
  void discard();
  // Whether the hidden name still names this writer's file.
  bool holdsName() const;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  WritebackBuffer buffer_;
  std::iostream stream_{&buffer_};
  int lock_ = -1;  // the hidden file, open and locked while this object owns it
  bool ready_ = false;
  bool committed_ = false;
};

}  // namespace marlowen
