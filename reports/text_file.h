#pragma once

#include <string>

namespace marlowen {

// Creates `path` (replacing an existing file) and writes `text` to it.
// Returns true when the whole text reached the file. On false no partial
// file is left behind: a file that was created but could not be written in
// full is removed.
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace marlowen
