#pragma once

#include <CLI/CLI.hpp>

#include "result_files/flag_thresholds_file.h"

namespace marlowen {

// Adds --flag-thresholds FILE to `app`: parsing reads FILE
// (readFlagThresholdsFile) into `thresholds`, which must outlive the parser;
// a file that cannot be read or is refused is a usage error that names
// FILE and the line. Returns the option, for the app's own constraints.
CLI::Option* addFlagThresholdsOption(CLI::App& app, FlagThresholds& thresholds);

}  // namespace marlowen
