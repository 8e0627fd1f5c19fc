/*
 * Checks the quantile table's exact layout, its handling of negative variances and its report of a
 * failed write. The layout tests work on the text alone; the others go through a file set and a
 * temporary directory.
 */
#include "result_files/quantile_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

const char* const kHeading =
    "\nTest Characteristic Function or Expected Total Score Function\n\n"
    "Item  Quantile   Function    Slope  Std. Error\n\n";

TEST(QuantileFile, LinesHoldIndexQuantileFunctionSlopeAndError) {
  const std::vector<float> grid{-2.5f, 0.0f, 2.5f};
  const std::vector<int> total{12345, 1234567, 0};
  // In thousandths: 1000 gives an error of 1, and 2 gives 0.0447214.
  const std::vector<std::int64_t> variance{0, 1000, 2};
  const std::vector<float> slope{0.5f, 1.0f, 0.25f};
  // Numbers show at most six significant digits, so 1234567 thousandths appear as 1234.57.
  EXPECT_EQ(quantileFileText(grid, total, variance, slope),
            std::string(kHeading) +
                "    0      -2.5    12.345       0.5         0\n"
                "    1         0   1234.57         1         1\n"
                "    2       2.5         0      0.25 0.0447214\n");
}

TEST(QuantileFile, IndexColumnRunsToOneHundred) {
  // 101 points are numbered 0 to 100, so the last index has three digits and must still fit its
  // column of 5.
  const std::vector<float> grid(101, 0.0f);
  const std::vector<int> zeros(101, 0);
  const std::string text = quantileFileText(grid, zeros, std::vector<std::int64_t>(101, 0), grid);
  EXPECT_NE(text.find("\n  100         0"), std::string::npos);
}

TEST(QuantileFile, NegativeVarianceIsWrittenAsZeroAndReported) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "p.out").string();
  const std::vector<float> grid{0.0f, 1.0f};
  const std::vector<int> total{1000, 2000};
  // One negative entry is enough to change the result, while the first line keeps its error of 2.
  const std::vector<std::int64_t> variance{4000, -1};
  FileSet set;
  EXPECT_EQ(writeQuantileFile(grid, total, variance, grid, path, set), QuantileFileResult::negativeVariance);
  // The file is put in place by the commit, so it can be read only afterwards.
  ASSERT_TRUE(set.commit(fileSetJournalOf(dir.file("p.qv"))));
  const std::string text = testing::readFile(path);
  EXPECT_NE(text.find("    0         0         1         0         2\n"), std::string::npos);
  EXPECT_NE(text.find("    1         1         2         1         0\n"), std::string::npos);

  const std::vector<std::int64_t> positive{4000, 1};
  FileSet again;
  EXPECT_EQ(writeQuantileFile(grid, total, positive, grid, path, again), QuantileFileResult::written);
}

TEST(QuantileFile, UncreatableFileIsReportedAsSuch) {
  testing::TempDir dir;
  const std::vector<float> grid{0.0f};
  const std::vector<int> one{1};
  // The directory "missing" is not created, so the write itself fails, before any commit.
  const std::string path = (dir.path() / "missing" / "p.out").string();
  FileSet set;
  EXPECT_EQ(writeQuantileFile(grid, one, std::vector<std::int64_t>{1}, grid, path, set),
            QuantileFileResult::cannotWrite);
  EXPECT_EQ(set.failure(), path + ": No such file or directory");
}

}  // namespace
}  // namespace marlowen
