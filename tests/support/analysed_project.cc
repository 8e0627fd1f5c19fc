#include "tests/support/analysed_project.h"

#include <stdexcept>

#include "app/batch_run.h"
#include "tests/support/scripted_interface.h"
#include "tests/support/synthetic_project.h"

namespace marlowen::testing {

std::string writeAnalysedProject(const std::filesystem::path& dir, const std::string& name, ProjectPlan plan,
                                 int examinees) {
  const std::string base = (dir / name).string();
  plan.dataFileBase = base;
  plan.subjectCount = examinees;
  writeFile(base + ".qv", projectBytes(plan));
  writeFile(base + ".exo", simulateAnswers(plan.items, examinees, 11));
  writeFile(base + ".list", base + ".qv\n");

  ScriptedInterface ui;
  ui.listPath = base + ".list";
  ui.yesNoAnswers.assign(8, true);
  RunSettings settings;
  if (runBatch(ui, settings) != RunOutcome::finished) {
    std::string shown;
    for (const std::string& box : ui.boxes()) shown += "; " + box;
    throw std::runtime_error("the analysis of " + base + ".qv did not finish" + shown);
  }
  return base + ".qv";
}

}  // namespace marlowen::testing
