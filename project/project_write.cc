/*
 * Writes project records to a stream, and whole project files to disk through a replacement file,
 * so the old project stays in place until a commit. Writing back starts from a copy of the old
 * file and leaves the commit to the caller's set; a new project is written from nothing and
 * committed here.
 */
#include "project/project_write.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "project/atomic_file.h"

namespace marlowen {

bool writeRecords(std::ostream& out, const ProjectRecords& records) {
  if (!records.header.fileput(out)) return false;
  for (const QVItems& item : records.items) {
    if (!item.fileput(out)) return false;
  }
  for (const QVOptions& option : records.options) {
    if (!option.fileput(out)) return false;
  }
  return true;
}

bool writeProjectBack(const std::string& projectPath, const ProjectRecords& records, FileSet& set) {
  // The file itself must be writable, as it would be for writing in place.
  errno = 0;
  // Opening for both reading and writing neither creates a missing file nor empties an existing
  // one, so this probe changes nothing.
  if (!std::fstream(projectPath, std::ios::in | std::ios::out | std::ios::binary).good()) {
    return set.refuse(projectPath, errno);
  }
  AtomicFile* file = set.start(projectPath, /*startFromTarget=*/true);
  if (!file) return false;
  file->stream().seekp(firstRecordOffset);
  writeRecords(file->stream(), records);
  file->stream().flush();
  return set.check(file);
}

bool writeNewProject(std::ostream& out, const ProjectRecords& records) {
  out.write(magicLine.data(), magicLength);
  out.put('\0');
  return writeRecords(out, records);
}

bool writeNewProject(const std::string& projectPath, const ProjectRecords& records) {
  AtomicFile file(projectPath, /*startFromTarget=*/false);
  if (!file.ok()) return false;
  // The commit is reached only after every record was written, so a failed write never replaces an
  // existing file.
  return writeNewProject(file.stream(), records) && file.commit();
}

}  // namespace marlowen
