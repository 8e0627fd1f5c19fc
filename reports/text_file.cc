#include "reports/text_file.h"

#include <cstdio>
#include <fstream>

namespace marlowen {

bool writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::out | std::ios::trunc);
  if (!file) return false;
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (file.fail()) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace marlowen
