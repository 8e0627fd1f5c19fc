#pragma once

#include <string>

namespace marlowen {

// The cause of a failed file operation in the system's words, for the line
// that follows a message: "No space left on device", "File too large",
// "Permission denied". Where the system's words would mislead, they are
// said plainly: a link where a file must not be one (an open that refuses
// to follow links fails as if the link went round in circles) is "a link is
// in the way", and a folder where a file must be "a folder is in the way".
// `error` is the errno value the operation left; 0 gives "unknown cause".
std::string systemCause(int error);

// "<path>: <cause>", the line that names the file and the cause.
std::string fileCauseLine(const std::string& path, int error);

}  // namespace marlowen
