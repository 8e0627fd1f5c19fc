#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/list_file.h"
#include "project/project_lock.h"
#include "project/project_file.h"

namespace marlowen {

// Everything one project of a batch run works on, from the set-up to the
// write-back; released as a whole when the project ends, however it ends.
struct ProjectSet {
  std::string projectPath;
  std::string baseFolder;  // where a relative base name is taken from; empty: the current directory
  std::string listOrigin;  // the list line that named the project ("line 2 of list.txt")
  // Held on a project that will be written back or get files beside it,
  // from its opening to the end of the project, so that no other run
  // analyses or imports it meanwhile; a copy of the set shares it.
  std::shared_ptr<const ProjectLock> lock;
  ProjectRecords records;
  std::string dataPath;       // the response data, possibly chosen again
  std::vector<float> scores;  // by examinee, in data order
  std::vector<std::string> unwrittenFiles;  // result files the user chose to go on without

  std::string companionPath(const char* extension) const {
    return nameFromFolder(baseFolder, records.header.dataFileBase) + extension;
  }
};

}  // namespace marlowen
