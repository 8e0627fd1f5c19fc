#pragma once

#include <optional>
#include <string>

#include "app/run_interface.h"

namespace marlowen {

// Whether `path` names a file that can be opened for reading (a folder
// cannot).
bool canOpenForReading(const std::string& path);

// What the retry question about `path` adds to its text: `origin` (where the
// path came from, such as "line 2 of list.txt"; may be empty), then the
// absolute folder the file was looked for in, or that the path is a folder
// or names no file at all.
std::string retryDetail(const std::string& path, const std::string& origin);

// Tries `path` until it can be opened for reading. While it cannot, asks the
// retry question "Unable to open file " + path (at most listLineQuoteLimit
// bytes of it, see messageExcerpt) under `caption` with `icon`, with
// retryDetail(path, origin) beside it (`origin` only for the first path: one
// chosen again comes from the user); Retry takes a new path from the retry
// dialog and tries again, without limit. Returns the path that opened, or
// nothing when the user cancelled.
std::optional<std::string> openWithRetry(RunInterface& ui, std::string path, const std::string& caption,
                                         MessageIcon icon, std::string origin = {});

}  // namespace marlowen
