/*
 * Finds a file that opens by trying a path, asking the user and trying the next choice, until one
 * opens or the user cancels.
 */
#include "app/retry_open.h"

#include <filesystem>
#include <fstream>

#include "project/text_cut.h"

namespace marlowen {

bool canOpenForReading(const std::string& path) {
  std::error_code error;
  // On some systems a stream opens a folder without complaint, so folders are ruled out first. The
  // error argument keeps a missing path from throwing.
  if (std::filesystem::is_directory(path, error)) return false;
  return std::ifstream(path, std::ios::binary).good();
}

std::string retryDetail(const std::string& path, const std::string& origin) {
  if (path.empty()) return origin.empty() ? "no file was named" : origin + " names no file";
  const std::string from = origin.empty() ? "" : origin + "; ";
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return from + "it is a folder, not a file";
  // Resolves "." and ".." in the text alone: "/a/b/../x.txt" is reported as looked for in "/a".
  const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
  return from + "looked for in " + absolute.parent_path().string();
}

std::optional<std::string> openWithRetry(RunInterface& ui, std::string path, const std::string& caption,
                                         MessageIcon icon, std::string origin) {
  while (!canOpenForReading(path)) {
    // The path comes from a list line at most: a longer one is quoted in part.
    if (!ui.askRetryWithDetail("Unable to open file " + messageExcerpt(path, listLineQuoteLimit),
                               retryDetail(path, origin), caption, icon)) {
      return std::nullopt;
    }
    // Cancelling this dialog gives an empty path, which does not open, so the retry question comes
    // back instead of the loop ending.
    path = ui.chooseFileAgain();
    origin.clear();
  }
  return path;
}

}  // namespace marlowen
