#pragma once

#include <string>

#include "project/project_file.h"
#include "project/response_data.h"

// The texts of the error notices about a project's files, in one place for
// every program that reads them.
namespace marlowen {

// The notice for a project file that readProject refused.
std::string projectProblemText(const ProjectRead& read);

// The notice for response data `dataPath` that could not be read in full
// (`status` is not ok).
std::string dataProblemText(DataStatus status, const std::string& dataPath);

}  // namespace marlowen
