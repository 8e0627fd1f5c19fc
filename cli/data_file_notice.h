#pragma once

#include <optional>
#include <string>

namespace marlowen {

// What to tell someone who gave the data file `path` (SPSS, Stata, SAS, a
// spreadsheet workbook, or a CSV file by its name) where a list of projects
// or a project file belongs: what the file is and the import commands that
// make a project of it, then analyse it, as lines ending in "\n". nullopt
// when the file is none of these (or cannot be read).
std::optional<std::string> dataFileNotice(const std::string& path);

}  // namespace marlowen
