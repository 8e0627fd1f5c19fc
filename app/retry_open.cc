#include "app/retry_open.h"

#include <filesystem>
#include <fstream>

#include "project/text_cut.h"

namespace marlowen {

bool canOpenForReading(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  return std::ifstream(path, std::ios::binary).good();
}

std::optional<std::string> openWithRetry(RunInterface& ui, std::string path,
                                         const std::string& caption, MessageIcon icon) {
  while (!canOpenForReading(path)) {
    // The path comes from a list line at most: a longer one is quoted in part.
    if (!ui.askRetry("Unable to open file " + messageExcerpt(path, listLineQuoteLimit), caption, icon)) {
      return std::nullopt;
    }
    path = ui.chooseFileAgain();
  }
  return path;
}

}  // namespace marlowen
