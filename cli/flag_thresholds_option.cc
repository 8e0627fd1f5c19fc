/*
 * Adds an option whose callback reads the named file while the arguments are parsed, so the
 * thresholds are ready once parsing ends.
 */
#include "cli/flag_thresholds_option.h"

#include "result_files/flag_thresholds_file.h"

namespace marlowen {

CLI::Option* addFlagThresholdsOption(CLI::App& app, FlagThresholds& thresholds) {
  return app
      .add_option_function<std::string>(
          "--flag-thresholds",
          [&thresholds](const std::string& path) {
            const FlagThresholdsRead read = readFlagThresholdsFile(path);
            // Throwing before the assignment leaves thresholds as they were when the file is
            // refused.
            if (!read.ok()) throw CLI::ValidationError("--flag-thresholds", read.problem);
            thresholds = read.thresholds;
          },
          "the flags' thresholds: \"key = value\" lines (see Flags below)")
      ->type_name("FILE");
}

}  // namespace marlowen
