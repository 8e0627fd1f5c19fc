/*
 * Reads a list file two ways, as a line count and as one project path at a time, and joins a
 * relative name to a folder.
 */
#include "app/list_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace marlowen {

std::optional<int> countListLines(const std::string& path) {
  std::ifstream list(path, std::ios::binary);
  if (!list.good()) return std::nullopt;
  // Counted without holding a line, so that no line is too long to count.
  int lines = 0;
  // Starting from a line end makes an empty file count 0; "a\nb" ends on 'b', so its one line end
  // gives 1 + 1 = 2.
  char last = '\n';
  for (std::istreambuf_iterator<char> c(list), end; c != end; ++c) {
    last = *c;
    if (last == '\n') ++lines;
  }
  return last == '\n' ? lines : lines + 1;
}

std::string readProjectPath(std::istream& list) {
  std::string line;
  std::getline(list, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The length 2 keeps the NUL in the set; when neither character occurs, npos keeps the whole
  // line.
  return line.substr(0, line.find_first_of(std::string(" \0", 2)));
}

std::string nameFromFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty() || std::filesystem::path(name).is_absolute()) return name;
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace marlowen
