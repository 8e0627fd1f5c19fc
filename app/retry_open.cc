#include "app/retry_open.h"

#include <filesystem>
#include <fstream>

namespace marlowen {

bool canOpenForReading(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  return std::ifstream(path, std::ios::binary).good();
}

std::optional<std::string> openWithRetry(RunInterface& ui, std::string path,
                                         const std::string& caption, MessageIcon icon) {
  while (!canOpenForReading(path)) {
    if (!ui.askRetry("Unable to open file " + path, caption, icon)) return std::nullopt;
    path = ui.chooseFileAgain();
  }
  return path;
}

}  // namespace marlowen
