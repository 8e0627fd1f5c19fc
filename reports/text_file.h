#pragma once

#include <string>

namespace marlowen {

// Creates `path` (replacing an existing file) and writes `text` to it.
// Returns true when the whole text reached the file. On false no partial
// file is left behind: a file that was created but could not be written in
// full is removed.
bool writeTextFile(const std::string& path, const std::string& text);

// The same for `bytes` written exactly as they are, whatever the platform's
// line ends.
bool writeBinaryFile(const std::string& path, const std::string& bytes);

}  // namespace marlowen
