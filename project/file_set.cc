#include "project/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <vector>

#include "project/system_cause.h"
#include "project/writeback_buffer.h"

namespace marlowen {
namespace fs = std::filesystem;
namespace {

// The second name that keeps a target's earlier file during a commit.
fs::path earlierName(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".old");
}

void syncFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

struct JournalEntry {
  bool hadEarlier = false;
  fs::path target;
};

// A journal line: 1 or 0 (an earlier file or none), the path's length in
// bytes and the path, so that any path reads back whole.
std::string journalText(const std::vector<JournalEntry>& entries) {
  std::string text;
  for (const JournalEntry& entry : entries) {
    const std::string path = entry.target.string();
    text += (entry.hadEarlier ? "1 " : "0 ") + std::to_string(path.size()) + " " + path + "\n";
  }
  return text;
}

std::vector<JournalEntry> readJournal(const fs::path& journal) {
  std::ifstream in(journal, std::ios::binary);
  std::vector<JournalEntry> entries;
  int had = 0;
  std::size_t length = 0;
  while (in >> had >> length && in.get() == ' ') {
    std::string path(length, '\0');
    if (!in.read(path.data(), static_cast<std::streamsize>(length)) || in.get() != '\n') break;
    entries.push_back({had == 1, path});
  }
  return entries;
}

// Writes the journal new and flushes it and its folder to disk. A journal
// of an earlier commit is never there: it was mended under the lock.
bool writeJournal(const fs::path& journal, const std::vector<JournalEntry>& entries) {
  ::unlink(journal.c_str());
  const int descriptor = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  const std::string text = journalText(entries);
  bool written = true;
  for (std::size_t at = 0; written && at < text.size();) {
    const ssize_t count = ::write(descriptor, text.data() + at, text.size() - at);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) at += static_cast<std::size_t>(count);
  }
  written = written && ::fsync(descriptor) == 0;
  const int cause = errno;
  ::close(descriptor);
  if (!written) {
    ::unlink(journal.c_str());
    errno = cause;
    return false;
  }
  syncFolder(journal.parent_path());
  return true;
}

// Puts the earlier files back in the order given: a target that had one
// gets it again from its second name, one that had none is removed.
void restoreEarlier(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& entry : entries) {
    if (entry.hadEarlier) {
      // Where the target still is the earlier file, the rename leaves both
      // names; the second goes either way.
      ::rename(earlierName(entry.target).c_str(), entry.target.c_str());
      ::unlink(earlierName(entry.target).c_str());
    } else {
      ::unlink(entry.target.c_str());
    }
  }
}

void syncFolders(const std::vector<JournalEntry>& entries) {
  std::vector<fs::path> folders;
  for (const JournalEntry& entry : entries) {
    const fs::path folder = entry.target.parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const fs::path& folder : folders) syncFolder(folder);
}

}  // namespace

fs::path fileSetJournalOf(const fs::path& projectPath) {
  std::error_code error;
  fs::path whole = fs::absolute(projectPath, error);
  if (error) whole = projectPath;
  return whole.parent_path() / ("." + whole.filename().string() + ".commit");
}

bool commitFileSet(std::span<AtomicFile* const> files, std::span<const fs::path> removed, const fs::path& journal,
                   std::string& failure) {
  const auto failAt = [&failure](const fs::path& path) {
    failure = fileCauseLine(path.string(), errno);
    return false;
  };
  // Every file whole on disk before any target changes; the pages of all
  // go to the disk at once, so that the flushes overlap.
  for (AtomicFile* file : files) {
    errno = 0;
    if (!file->finishWriting()) return failAt(file->target_);
  }
  for (AtomicFile* file : files) queueForDisk(file->lock_);
  for (AtomicFile* file : files) {
    if (::fsync(file->lock_) != 0) return failAt(file->target_);
  }

  std::vector<JournalEntry> entries;
  for (AtomicFile* file : files) {
    struct stat earlier;
    entries.push_back({::lstat(file->target_.c_str(), &earlier) == 0 && !S_ISDIR(earlier.st_mode), file->target_});
  }
  // Only a file that is there needs to go; it comes back like a replaced one.
  std::size_t gone = 0;
  for (const fs::path& target : removed) {
    struct stat earlier;
    if (::lstat(target.c_str(), &earlier) != 0 || S_ISDIR(earlier.st_mode)) continue;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(gone++), {true, fs::absolute(target)});
  }
  if (!writeJournal(journal, entries)) return failAt(journal);
  const auto giveUp = [&](std::size_t placed, const fs::path& path) {
    const int cause = errno;
    restoreEarlier(std::vector<JournalEntry>(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(placed)));
    for (const JournalEntry& entry : entries) {
      if (entry.hadEarlier) ::unlink(earlierName(entry.target).c_str());
    }
    syncFolders(entries);
    ::unlink(journal.c_str());
    errno = cause;
    return failAt(path);
  };
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (!entries[k].hadEarlier) continue;
    const fs::path second = earlierName(entries[k].target);
    ::unlink(second.c_str());
    if (::link(entries[k].target.c_str(), second.c_str()) != 0) return giveUp(0, entries[k].target);
  }
  syncFolders(entries);
  for (std::size_t k = 0; k < gone; ++k) {
    if (::unlink(entries[k].target.c_str()) != 0) return giveUp(k, entries[k].target);
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    errno = 0;
    if (!files[k]->putInPlace()) return giveUp(gone + k, entries[gone + k].target);
  }
  syncFolders(entries);
  // The new set counts from here.
  ::unlink(journal.c_str());
  syncFolder(journal.parent_path());
  for (const JournalEntry& entry : entries) {
    if (entry.hadEarlier) ::unlink(earlierName(entry.target).c_str());
  }
  return true;
}

AtomicFile* FileSet::start(const fs::path& target, bool startFromTarget) {
  // A folder cannot be replaced by a file: known now, not at the commit.
  struct stat standing;
  if (::stat(target.c_str(), &standing) == 0 && S_ISDIR(standing.st_mode)) {
    refuse(target, EISDIR);
    return nullptr;
  }
  errno = 0;
  auto file = std::make_unique<AtomicFile>(target, startFromTarget);
  if (!file->ok()) {
    failure_ = fileCauseLine(target.string(), errno);
    return nullptr;
  }
  files_.push_back(std::move(file));
  targets_.push_back(target);
  return files_.back().get();
}

bool FileSet::check(const AtomicFile* file) {
  if (file->ok()) return true;
  const int cause = errno;
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (files_[k].get() != file) continue;
    failure_ = fileCauseLine(targets_[k].string(), cause);
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(k));
    targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(k));
    break;
  }
  return false;
}

bool FileSet::refuse(const fs::path& target, int error) {
  failure_ = fileCauseLine(target.string(), error);
  return false;
}

bool FileSet::write(const fs::path& target, std::string_view bytes) {
  AtomicFile* file = start(target, /*startFromTarget=*/false);
  if (!file) return false;
  errno = 0;
  file->stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file->stream().flush();
  return check(file);
}

bool FileSet::commit(const fs::path& journal) {
  std::vector<AtomicFile*> files;
  for (const auto& file : files_) files.push_back(file.get());
  return commitFileSet(files, {}, journal, failure_);
}

bool mendInterruptedFileSet(const fs::path& journal) {
  struct stat standing;
  if (::lstat(journal.c_str(), &standing) != 0) return false;
  const std::vector<JournalEntry> entries = readJournal(journal);
  // A target whose second name is gone was never replaced: its file stands.
  std::vector<JournalEntry> replaced;
  for (const JournalEntry& entry : entries) {
    struct stat second;
    if (!entry.hadEarlier || ::lstat(earlierName(entry.target).c_str(), &second) == 0) replaced.push_back(entry);
  }
  restoreEarlier(replaced);
  syncFolders(entries);
  ::unlink(journal.c_str());
  syncFolder(journal.parent_path());
  return true;
}

}  // namespace marlowen
