#pragma once

#include <istream>
#include <optional>
#include <string>

namespace marlowen {

// Counts the lines of the list file at `path`: an empty line counts, a last
// line without a line end counts, an empty file has none. Empty when the file
// cannot be opened.
std::optional<int> countListLines(const std::string& path);

// Reads the next line of `list` and returns the project path it names: the
// text up to the first blank or NUL, a carriage return before the line end
// left off. A line may be of any length.
std::string readProjectPath(std::istream& list);

// `name` as taken from `folder`: `folder`/`name` when `name` is a relative
// path and `folder` is not empty; otherwise `name` unchanged (an empty name
// names no file, wherever it is taken from).
std::string nameFromFolder(const std::string& folder, const std::string& name);

}  // namespace marlowen
