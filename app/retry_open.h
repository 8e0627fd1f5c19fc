#pragma once

#include <optional>
#include <string>

#include "app/run_interface.h"

namespace marlowen {

// Whether `path` names a file that can be opened for reading (a folder
// cannot).
bool canOpenForReading(const std::string& path);

// Tries `path` until it can be opened for reading. While it cannot, asks the
// retry question "Unable to open file " + path (at most listLineQuoteLimit
// bytes of it, see messageExcerpt) under `caption` with `icon`;
// Retry takes a new path from the retry dialog and tries again, without
// limit. Returns the path that opened, or nothing when the user cancelled.
std::optional<std::string> openWithRetry(RunInterface& ui, std::string path,
                                         const std::string& caption, MessageIcon icon);

}  // namespace marlowen
