#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "project/atomic_file.h"

namespace marlowen {

// Puts files that belong together in their targets' places as one set, or
// leaves every target as it was: a batch run's result files and its project,
// an import's project with its answers and companion files, a group
// comparison's tables. Each file has been written whole beside its target
// (AtomicFile). The files are flushed to disk; then the journal `journal`
// (".<project>.commit" beside the project) records each target and whether
// it had an earlier file, each earlier file keeps a second name
// ".<name>.old" (a hard link, so nothing is copied), and the files are
// renamed over their targets in the order given. When a rename fails, the
// targets already replaced get their earlier files back and those that had
// none are removed. The files `removed` names belong to the earlier set but
// not to the new one: they go before the new files are placed, and come
// back with the others. Once all are in place the journal goes, which is the
// moment the new set counts, and then the second names. Returns true when
// the new set stands; otherwise false, every target as it was, and `failure`
// is the line naming the file and the cause (see fileCauseLine).
bool commitFileSet(std::span<AtomicFile* const> files, std::span<const std::filesystem::path> removed,
                   const std::filesystem::path& journal, std::string& failure);

// The files of one set as they are written, then committed together (see
// commitFileSet). A file that cannot be written is left out, and failure()
// says why; the caller decides whether the set goes on without it.
class FileSet {
 public:
  // Starts the new file for `target` (see AtomicFile) and returns it for
  // writing, owned by the set; nullptr, with failure(), when it cannot be
  // made.
  AtomicFile* start(const std::filesystem::path& target, bool startFromTarget);

  // Writes `bytes` as the new file for `target`. Returns false, the file left
  // out and failure() saying why, when they cannot be written whole.
  bool write(const std::filesystem::path& target, std::string_view bytes);

  // Leaves the file for `target` out of the set after all, failure() saying
  // why, when what was written to it (see start) failed.
  bool check(const AtomicFile* file);

  // Notes that the file for `target` cannot be written for the cause
  // `error` (an errno value). Returns false.
  bool refuse(const std::filesystem::path& target, int error);

  // Puts every file of the set in place together, with `journal` as
  // commitFileSet's. Returns false, every target as it was and failure()
  // saying why, when it cannot.
  bool commit(const std::filesystem::path& journal);

  // The file and the cause of the last failure ("PATH: No space left on
  // device").
  const std::string& failure() const { return failure_; }

 private:
  std::vector<std::unique_ptr<AtomicFile>> files_;
  std::vector<std::filesystem::path> targets_;
  std::string failure_;
};

// Mends what a run killed while it committed a set left behind: where
// `journal` is there, every target it names gets its earlier file back (or,
// having had none, is removed) and the journal goes, so the earlier set
// stands whole. Call it under the project's lock before the project is
// read. Returns true when there was a set to mend.
bool mendInterruptedFileSet(const std::filesystem::path& journal);

// The journal of the sets of the project `projectPath`: ".<name>.commit"
// beside it.
std::filesystem::path fileSetJournalOf(const std::filesystem::path& projectPath);

}  // namespace marlowen
