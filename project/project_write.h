#pragma once

#include <ostream>
#include <string>

#include "project/file_set.h"
#include "project/project_file.h"

namespace marlowen {

// Writes the header, every item and every option of `records` one after the
// other at the position of `out`. Returns whether `out` took them all.
bool writeRecords(std::ostream& out, const ProjectRecords& records);

// Writes the records back into the existing project file `projectPath` from
// offset 18, leaving exactly the bytes writing in place leaves: the first 18
// bytes, and any tail a shortened text leaves behind, stay as they were. The
// new file joins `set`, and replaces the project, keeping its permissions,
// when the set is committed. Returns false, with set.failure(), when the
// project cannot be opened for writing or the new file cannot be written in
// full.
bool writeProjectBack(const std::string& projectPath, const ProjectRecords& records, FileSet& set);

// Writes the bytes of a whole new project file at the position of `out`: the
// identification text, its NUL byte and the records. Returns whether `out`
// took them all.
bool writeNewProject(std::ostream& out, const ProjectRecords& records);

// Writes a whole new project file at `projectPath`: the identification text,
// its NUL byte and the records. An existing file is replaced in one step.
// Returns false, any existing file untouched, when it cannot be written.
bool writeNewProject(const std::string& projectPath, const ProjectRecords& records);

}  // namespace marlowen
