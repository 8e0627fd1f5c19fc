/*
 * Runs the import program twice on the same input in a temporary folder. The first run must finish
 * with nothing on `err`; the second finds the files of the first and must fail with nothing on
 * `out`.
 */
#include "cli/import_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/program_style.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

TEST(ImportProgram, SaysWhatItWroteAndHowToAnalyseIt) {
  const testing::TempDir dir;
  const testing::InDirectory inside(dir.path());
  // Two items answered A or B make the 4 options, the three rows the 3 examinees.
  testing::writeFile("raw.csv", "q1,q2\nA,B\nB,A\nA,A\n");
  std::ostringstream out, err;
  EXPECT_EQ(runImportProgram("/opt/x/marlowen-import", {"--key", "AB", "raw.csv", "exam"}, out, err),
            exitFinished);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(),
            "Wrote exam.exo, exam-labels.csv, exam.qv and exam.txt: 3 examinees, 2 items, 4 options.\n"
            "Analyse the project with:\n  /opt/x/marlowen-batch exam.txt\n");

  std::ostringstream again, problems;
  EXPECT_EQ(runImportProgram("marlowen-import", {"--key", "AB", "raw.csv", "exam"}, again, problems), exitError);
  EXPECT_EQ(again.str(), "");
  EXPECT_TRUE(problems.str().starts_with("marlowen-import: ")) << problems.str();
}

}  // namespace
}  // namespace marlowen
