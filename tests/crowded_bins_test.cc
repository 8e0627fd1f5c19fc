// Results where every display bin holds hundreds of thousands to millions of
// examinees: properties that hold exactly whatever the data, and agreement
// with the same answers on a tenth of the examinees.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/batch_run.h"
#include "project/project_file.h"
#include "tests/support/project_builder.h"
#include "tests/support/result_properties.h"
#include "tests/support/scripted_interface.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

constexpr int examinees = 3'000'000;

// Analyses the first `count` examinees of `answers` for the project `plan`
// as project `name` in `dir`, on 5 display values, and returns its records.
ProjectRecords analyse(const testing::TempDir& dir, const std::string& name, testing::ProjectPlan plan,
                       int count) {
  plan.subjectCount = count;
  plan.dataFileBase = dir.file(name);
  testing::writeFile(dir.file(name + ".qv"), testing::projectBytes(plan));
  std::filesystem::create_symlink(dir.file("answers.exo"), dir.file(name + ".exo"));
  testing::writeFile(dir.file(name + ".txt"), dir.file(name + ".qv") + "\n");
  testing::ScriptedInterface ui;
  ui.listPath = dir.file(name + ".txt");
  ui.options.texts.displayCount = "5";
  ui.yesNoAnswers.assign(5, true);
  AnalysisSettings settings;
  EXPECT_EQ(runBatch(ui, settings), RunOutcome::finished) << name;
  ProjectRecords records;
  EXPECT_TRUE(readProject(dir.file(name + ".qv"), ProjectAccess::readOnly, records).ok());
  return records;
}

TEST(CrowdedBins, CurvesSumToOneThousandAndTheTotalToItsItems) {
  testing::TempDir dir;
  const testing::ProjectPlan plan = testing::mixedProject(3, 1, examinees, "");
  testing::writeFile(dir.file("answers.exo"), testing::simulateAnswers(plan.items, examinees, 11));
  const ProjectRecords all = analyse(dir, "all", plan, examinees);
  const ProjectRecords tenth = analyse(dir, "tenth", plan, examinees / 10);

  const int d = all.header.displayCount;
  ASSERT_EQ(d, 5);
  EXPECT_EQ(testing::resultPropertyProblem(all), "");
  // The curves of a tenth of the examinees differ by sampling error only:
  // bins of 30,000 and more give a few thousandths.
  for (std::size_t k = 0; k < all.options.size(); ++k) {
    for (int j = 0; j < d; ++j) {
      EXPECT_NEAR(all.options[k].curve[j], tenth.options[k].curve[j], 12) << "option " << k << " at " << j;
    }
  }
}

}  // namespace
}  // namespace marlowen
