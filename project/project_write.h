#pragma once

#include <span>
#include <string>

#include "project/qv_items.h"
#include "project/qv_options.h"
#include "project/qv_scale.h"

namespace marlowen {

// Writes the header, every item and every option back into the project file
// `projectPath`, one after the other from offset 18, leaving exactly the bytes
// those in-place writes leave (the first 18 bytes, and any tail a shortened
// text leaves behind, stay as they were). The records go into a copy beside
// the file, which is flushed to disk and then put in the file's place in one
// step, with the file's permissions: a crash or a full disk leaves either the
// old file or the complete new one. Returns false, the file untouched, when it
// cannot be opened for writing or the copy cannot be written in full.
bool writeProjectBack(const std::string& projectPath, const QVScale& header,
                      std::span<const QVItems> items, std::span<const QVOptions> options);

}  // namespace marlowen
