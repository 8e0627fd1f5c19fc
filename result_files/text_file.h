#pragma once

#include <string>

namespace marlowen {

// Puts a file holding `text` at `path` in one step (see AtomicFile): an
// existing file, or a link, of that name is replaced whole. Returns true when
// the whole text reached the file; on false `path` is as it was and nothing
// is left beside it.
bool writeTextFile(const std::string& path, const std::string& text);

// The same for `bytes` written exactly as they are, whatever the platform's
// line ends.
bool writeBinaryFile(const std::string& path, const std::string& bytes);

}  // namespace marlowen
