/*
 * Writes the quantile file and then the main result file into one file set, asking the user when
 * either meets a problem. A No to any question returns Step::cancelled and skips whatever is left.
 * A Yes carries on, so trouble with the first file does not keep the second from being tried.
 */
#include "app/result_files.h"

#include "result_files/quantile_file.h"
#include "result_files/result_file.h"

namespace marlowen {
namespace {

// Asks whether to go on without the result file `path`, which could not be
// written, and notes the file when the answer is Yes.
bool goOnWithoutFile(RunInterface& ui, const std::string& path, ProjectSet& project, const FileSet& set) {
  if (!ui.askYesNo("Unable to write file " + path + ", do you want to continue?\n" + set.failure(),
                   "Result File Check")) {
    return false;
  }
  // Reached only after a Yes, so the list never holds a file whose loss ended the run.
  project.unwrittenFiles.push_back(path);
  return true;
}

}  // namespace

Step writeResultFiles(RunInterface& ui, std::span<const float> grid, const ExpectedTotal& total,
                      ProjectSet& project, FileSet& set) {
  const std::string quantilePath = project.companionPath(".out");
  switch (writeQuantileFile(grid, total.total, total.variance, total.slope, quantilePath, set)) {
    case QuantileFileResult::written:
      break;
    case QuantileFileResult::negativeVariance:
      if (!ui.askYesNo("Standard error of expected score function negative, do you want to continue?",
                       "Negative Variance Check")) {
        return Step::cancelled;
      }
      break;
    case QuantileFileResult::cannotWrite:
      if (!goOnWithoutFile(ui, quantilePath, project, set)) return Step::cancelled;
      break;
  }

  const std::string resultPath = project.companionPath(".prb");
  // A successful write stops the condition at its first half, so nothing is asked and nothing is
  // noted.
  if (!writeResultFile(project.records, resultPath, set) && !goOnWithoutFile(ui, resultPath, project, set)) {
    return Step::cancelled;
  }
  return Step::goOn;
}

}  // namespace marlowen
