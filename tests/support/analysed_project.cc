/*
 * Puts a project into a folder, either built from a plan with simulated answers or copied from the
 * shipped example, and analyses it inside the test's own process. Both ways have a list file in
 * place before the shared helper runs the batch over it. The helper throws on any outcome but
 * finished, so a caller that gets a path back has an analysed project.
 */
#include "tests/support/analysed_project.h"

#include <stdexcept>

#include "app/batch_run.h"
#include "tests/support/scripted_interface.h"
#include "tests/support/synthetic_project.h"

namespace marlowen::testing {

namespace {

// Runs the batch over the list at `listPath`, answering every question Yes.
void analyseList(const std::string& listPath, bool namesFromListFolder) {
  ScriptedInterface ui;
  ui.listPath = listPath;
  ui.listFolderNames = namesFromListFolder;
  ui.yesNoAnswers.assign(8, true);
  AnalysisSettings settings;
  if (runBatch(ui, settings) != RunOutcome::finished) {
    std::string shown;
    for (const std::string& box : ui.boxes()) shown += "; " + box;
    throw std::runtime_error("the analysis of " + listPath + " did not finish" + shown);
  }
}

}  // namespace

std::string writeAnalysedProject(const std::filesystem::path& dir, const std::string& name, ProjectPlan plan,
                                 int examinees) {
  const std::string base = (dir / name).string();
  // Replaces the plan's own base and count, so that the project agrees with the .exo written
  // below.
  plan.dataFileBase = base;
  plan.subjectCount = examinees;
  writeFile(base + ".qv", projectBytes(plan));
  writeFile(base + ".exo", simulateAnswers(plan.items, examinees, 11));
  writeFile(base + ".list", base + ".qv\n");
  analyseList(base + ".list", false);
  return base + ".qv";
}

std::string analyseExampleCopy(const std::filesystem::path& dir) {
  const std::filesystem::path example = std::filesystem::path(MARLOWEN_SOURCE_DIR) / "examples" / "mathexam";
  for (const char* name : {"list.txt", "mathexam.qv", "mathexam.exo"}) {
    // Overwriting resets an already analysed copy to the shipped state.
    std::filesystem::copy_file(example / name, dir / name, std::filesystem::copy_options::overwrite_existing);
  }
  analyseList((dir / "list.txt").string(), true);
  return (dir / "mathexam.qv").string();
}

}  // namespace marlowen::testing
