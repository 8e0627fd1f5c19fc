/*
 * Checks the main result file's layout line by line from small records built in memory. A fixed
 * time makes the text repeatable, and splitting it into lines lets the tests address sections by
 * position. The cases cover a project without items, items with and without options, and blocks
 * that exactly fill their last line. The last test goes through a file set and a temporary
 * directory.
 */
#include "result_files/result_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

// tm_mon counts from 0 and tm_year from 1900, so 10 and 100 stand for November 2000. The
// single-digit hour and minute show that the time is written without padding.
std::tm nineFiveOnThirdNovember2000() {
  std::tm time{};
  time.tm_hour = 9;
  time.tm_min = 5;
  time.tm_mday = 3;
  time.tm_mon = 10;
  time.tm_year = 100;
  return time;
}

// Splits at every line end and keeps empty lines, which the layout tests count on. Text after the
// last line end is not returned but fails the check below.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end with a line end";
  return lines;
}

// What is not set keeps QVScale's defaults. The expected texts rely on them: zeros in the curves,
// and -1.64 to 1.64 as the normal reference values.
QVScale titledHeader() {
  QVScale header;
  header.titleLine1 = "First title";
  header.titleLine2 = "Second title";
  return header;
}

TEST(ResultFile, WithoutItemsHoldsTheScaleSectionsAndEmptyItemSections) {
  QVScale header = titledHeader();
  header.displayCount = 3;
  for (int j = 0; j < 3; ++j) header.normalPoints[j] = -1.0f + j;
  const std::vector<std::string> lines =
      linesOf(resultFileText({header, {}, {}}, nineFiveOnThirdNovember2000()));

  const std::vector<std::string> expectedStart{
      "First title",
      "Second title",
      "Time: 9:5    Date: 11/3/100",
      "  3    Number of evaluation points",
      " Standard normal display values",
      "        -1         0         1",
      " Density values for standard normal score",
      "         0         0         0",
  };
  // Has to stop the test here, because the iterator arithmetic below would run past the end of a
  // shorter list.
  ASSERT_GE(lines.size(), expectedStart.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expectedStart.size()),
            expectedStart);
  const std::vector<std::string> expectedEnd{
      " Standard normal reference line values:",
      "     -1.64     -0.67         0      0.67      1.64",
      " Expected total score reference line values:",
      "         0         0         0         0         0",
      " Arc length reference line values:",
      "         0         0         0         0         0",
      " Values of option characteristic curves times 1000",
      "Standard error values times 1000",
  };
  // Compared from the end, so this check does not depend on how many lines the curve sections
  // take.
  EXPECT_EQ(std::vector<std::string>(lines.end() - expectedEnd.size(), lines.end()), expectedEnd);
  // Eight curve sections of a title and one line each, then the rest.
  EXPECT_EQ(lines.size(), 4u + 8 * 2 + expectedEnd.size());
}

TEST(ResultFile, ItemsShowParametersCurvesAndErrors) {
  QVScale header = titledHeader();
  // The first item owns the only option record and the second has none, so the second shows its
  // parameters and no option block.
  std::vector<QVItems> items(2);
  items[0].optionCount = 1;
  items[0].biserial = 0.5f;
  items[0].logistic3 = {1.5f, -0.25f, 0.2f};
  items[1].optionCount = 0;
  for (int j = 0; j < 3; ++j) items[0].expectedScoreError[j] = 10 * j;
  std::vector<QVOptions> options(1);
  // The first three values go to the normal line and the last three to the expected score line.
  // 1234567 exceeds six significant digits and is expected with a three-digit exponent,
  // 1.23457e+006.
  options[0].quadCoefficients = {-2.5f, 1.0f, 0.0001f, 3.0f, -0.5f, 1234567.0f};
  options[0].curve[0] = 999;
  options[0].curve[2] = 1000;

  header.displayCount = 3;
  const std::string text = resultFileText({header, items, options}, nineFiveOnThirdNovember2000());
  // Drops the scale sections, which the test above covers.
  const std::string itemPart = text.substr(text.find(" Values of option"));
  EXPECT_EQ(itemPart,
            " Values of option characteristic curves times 1000\n"
            "Item      1\n"
            "     0.5 Item biserial correlation\n"
            "     1.5     -0.25       0.2     Three-parameter logistic parameters\n"
            "Option   1\n"
            "      -2.5 1 0.0001  Std. Normal Logistic-Quadratic coefficients\n"
            "         3 -0.5 1.23457e+006  Exp. Score  Logistic-Quadratic coefficients\n"
            "  999    0 1000\n"
            "Item      2\n"
            "       0 Item biserial correlation\n"
            "       0         0         0     Three-parameter logistic parameters\n"
            "Standard error values times 1000\n"
            "Item      0\n"
            "       0      10      20\n"
            "Item      1\n"
            "       0       0       0\n");
}

TEST(ResultFile, BlocksThatFillTheirLastLineEndWithAnEmptyLine) {
  QVScale header = titledHeader();
  // 48 divides evenly by both line lengths, 8 for the scale curves and 16 for the option curves.
  header.displayCount = 48;
  std::vector<QVItems> items(1);
  items[0].optionCount = 1;
  std::vector<QVOptions> options(1);
  const std::vector<std::string> lines =
      linesOf(resultFileText({header, items, options}, nineFiveOnThirdNovember2000()));

  // Each curve section: title, six full lines of 8, an empty line.
  EXPECT_EQ(lines[4], " Standard normal display values");
  EXPECT_EQ(lines[5].size(), 80u);
  EXPECT_EQ(lines[10].size(), 80u);
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[12], " Density values for standard normal score");

  // The curve block: three full lines of 16, then an empty line.
  auto option = std::find(lines.begin(), lines.end(), "Option   1");
  // The iterator is indexed below, which is valid only if the line was found.
  ASSERT_NE(option, lines.end());
  EXPECT_EQ(option[3].size(), 80u);
  EXPECT_EQ(option[5].size(), 80u);
  EXPECT_EQ(option[6], "");
  EXPECT_EQ(option[7], "Standard error values times 1000");
}

TEST(ResultFile, WriteReportsAnUncreatableFile) {
  testing::TempDir dir;
  QVScale header = titledHeader();
  header.displayCount = 3;
  FileSet set;
  EXPECT_FALSE(writeResultFile({header, {}, {}}, dir.file("missing/p.prb"), set));
  EXPECT_EQ(set.failure(), dir.file("missing/p.prb") + ": No such file or directory");
  // Uses the same set again: the failed write before it must not keep a later one from succeeding
  // or being committed.
  EXPECT_TRUE(writeResultFile({header, {}, {}}, dir.file("p.prb"), set));
  ASSERT_TRUE(set.commit(fileSetJournalOf(dir.file("p.qv"))));
  // The two titles with their line ends are exactly 25 characters. The time line after them
  // depends on the clock and is left out.
  EXPECT_EQ(testing::readFile(dir.file("p.prb")).substr(0, 25), "First title\nSecond title\n");
}

}  // namespace
}  // namespace marlowen
