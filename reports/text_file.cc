/*
 * Writes a whole text to a path in one go, with the open mode as the only difference between text
 * and binary.
 */
#include "reports/text_file.h"

#include <cstdio>
#include <fstream>

namespace marlowen {
namespace {

bool writeFile(const std::string& path, const std::string& text, std::ios::openmode mode) {
  std::ofstream file(path, mode | std::ios::out | std::ios::trunc);
  if (!file) return false;
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a full disk may show only now; the check must follow it.
  file.close();
  if (file.fail()) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool writeTextFile(const std::string& path, const std::string& text) { return writeFile(path, text, {}); }

bool writeBinaryFile(const std::string& path, const std::string& bytes) {
  return writeFile(path, bytes, std::ios::binary);
}

}  // namespace marlowen
