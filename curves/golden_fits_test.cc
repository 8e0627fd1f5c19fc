// Refits the curves stored in the analysed golden projects and compares the
// arc length, both logistic-quadratic fits, the three-parameter logistic
// parameters and the test information with what the independent analysis
// stored (bit for bit) and printed (to its six digits).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "curves/arc_length.h"
#include "curves/logistic_fits.h"
#include "curves/test_information.h"
#include "project/project_file.h"
#include "project/project_items.h"
#include "stats/expected_total.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// A failed read is recorded with EXPECT_TRUE, since googletest's fatal assertions need a function
// returning void; the caller then goes on with whatever was read.
ProjectRecords analysedProject(const fs::path& path) {
  ProjectRecords records;
  EXPECT_TRUE(readProject(path.string(), ProjectAccess::readOnly, records).ok());
  return records;
}

// The stored smoothed curves of every option.
CurveTable<int> storedCurves(const ProjectRecords& records, int d) {
  CurveTable<int> curves(records.options.size(), d);
  for (std::size_t k = 0; k < records.options.size(); ++k) {
    // Only the first `d` values of a stored curve are taken, so each must hold at least that many.
    // Row k belongs to option k, the order in which the fits are later compared.
    std::copy(records.options[k].curve.begin(), records.options[k].curve.begin() + d, curves.row(k).begin());
  }
  return curves;
}

// The three-parameter logistic values printed for every item, in item order.
std::vector<std::array<double, 3>> printedLogistic3(const fs::path& resultFile) {
  std::istringstream lines(testing::readFile(resultFile));
  std::vector<std::array<double, 3>> values;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Three-parameter logistic parameters") == std::string::npos) continue;
    std::array<double, 3>& item = values.emplace_back();
    // The three numbers must open the line, ahead of the label: reading stops at the first field
    // that is no number, and the values left over stay 0.
    std::istringstream fields(line);
    for (double& value : item) fields >> value;
  }
  return values;
}

// `value` as the result file prints it, read back.
double printed(float value) {
  // %g keeps six significant digits, so 0.12345678 becomes "0.123457". Reading that text back
  // gives the same double as reading it from the result file, which allows an exact comparison.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

std::vector<fs::path> analysedProjects() {
  std::vector<fs::path> paths;
  for (const char* caseName : {"mathexam", "twoprojects"}) {
    const fs::path expected = testing::goldenDir() / caseName / "expected";
    // Iterating over a missing folder would throw, so a case that is absent is passed over. Each
    // entry below `expected` has to be a folder itself, as the inner loop opens it.
    if (!fs::exists(expected)) continue;
    for (const fs::directory_entry& set : fs::directory_iterator(expected)) {
      for (const fs::directory_entry& file : fs::directory_iterator(set.path())) {
        if (file.path().extension() == ".qv") paths.push_back(file.path());
      }
    }
  }
  // Directory iteration has no specified order; sorting keeps the order of the tests stable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

class GoldenFits : public ::testing::TestWithParam<fs::path> {};

// Follows the analysis in its own order: arc length, expected score moments, logistic fits, test
// information. Later steps take the recomputed values of earlier ones, not the stored ones, and
// floats are compared exactly, so a change in the order of rounding to float can already fail the
// test.
TEST_P(GoldenFits, ReproduceTheStoredResults) {
  const fs::path path = GetParam();
  const ProjectRecords stored = analysedProject(path);
  const ProjectItems items(stored.items, stored.options);
  const int d = stored.header.displayCount;
  const std::vector<float> grid(stored.header.normalPoints.begin(), stored.header.normalPoints.begin() + d);
  const CurveTable<int> curves = storedCurves(stored, d);

  const ArcLengthScale arc = computeArcLength(items, curves, grid);
  for (int j = 0; j < d; ++j) {
    EXPECT_EQ(arc.points[j], stored.header.arcLengthPoints[j]) << "arc length " << j;
    EXPECT_EQ(arc.density[j], stored.header.arcLengthDensity[j]) << "arc density " << j;
  }
  for (int q = 0; q < 5; ++q) EXPECT_EQ(arc.reference[q], stored.header.arcLengthReference[q]) << q;

  std::vector<int> total(d);
  for (int j = 0; j < d; ++j) total[j] = static_cast<int>(stored.header.expectedTotalMilli[j]);
  const ExpectedScoreMoments moments =
      computeExpectedScoreMoments(total, std::span<const float>(stored.header.expectedScoreDensity.data(), d));
  // Fatal, unlike the checks before it, because these score values are the axis of the second fit
  // and of the second information curve; differences here would only repeat below.
  for (int j = 0; j < d; ++j) ASSERT_EQ(moments.scoreValues[j], stored.header.expectedScorePoints[j]) << j;

  // The same curves are fitted over two axes: the normal grid with 0 and 1, and the expected
  // scores with their own mean and standard deviation.
  const ItemFits fits = fitItems(items, curves, {grid, 0.0f, 1.0f},
                                 {moments.scoreValues, moments.mean, moments.standardDeviation});
  ASSERT_EQ(fits.failure, ItemFits::Failure::none);
  for (std::size_t k = 0; k < stored.options.size(); ++k) {
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(fits.standardNormal[k][t], stored.options[k].quadCoefficients[t]) << "option " << k << " " << t;
      // Six coefficients are stored per option: 0 to 2 for the normal axis, 3 to 5 for the
      // expected score, so t = 1 is compared with entry 4 here.
      EXPECT_EQ(fits.expectedScore[k][t], stored.options[k].quadCoefficients[3 + t]) << "option " << k << " " << t;
    }
  }

  fs::path resultFile = path;
  resultFile.replace_extension(".prb");
  const std::vector<std::array<double, 3>> logistic3 = printedLogistic3(resultFile);
  // The loop below indexes the printed values by item, so a missing line has to end the test
  // first.
  ASSERT_EQ(logistic3.size(), stored.items.size());
  for (std::size_t i = 0; i < stored.items.size(); ++i) {
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(printed(fits.logistic3[i][t]), logistic3[i][t]) << "item " << i << " parameter " << t;
    }
  }

  const std::vector<float> normal = computeTestInformation(items, fits.standardNormal, grid);
  for (int j = 0; j < d; ++j) EXPECT_EQ(normal[j], stored.header.testInformation[j]) << j;
  const std::vector<float> expected = computeTestInformation(items, fits.expectedScore, moments.scoreValues);
  // Both information curves share one stored array, the second starting at `d`: with 51 display
  // points its first value is entry 51.
  for (int j = 0; j < d; ++j) EXPECT_EQ(expected[j], stored.header.testInformation[d + j]) << d + j;
}

// Without the golden folder there is nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenFits);
INSTANTIATE_TEST_SUITE_P(Cases, GoldenFits, ::testing::ValuesIn(analysedProjects()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           // Three steps up from the file lead past the set and `expected` to the
                           // case, so mathexam/expected/a/exam.qv is named "mathexam_a_exam".
                           // Googletest accepts only letters, digits and underscores in such names
                           // and wants them unique, which limits how golden folders and files may
                           // be called.
                           return info.param.parent_path().parent_path().parent_path().filename().string() +
                                  "_" + info.param.parent_path().filename().string() + "_" +
                                  info.param.stem().string();
                         });

}  // namespace
}  // namespace marlowen
