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
#include "curves/logistic_quadratic.h"
#include "curves/test_information.h"
#include "curves/three_parameter_logistic.h"
#include "project/qv_items.h"
#include "project/qv_options.h"
#include "project/qv_scale.h"
#include "stats/expected_total.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

struct AnalysedProject {
  QVScale header;
  std::vector<QVItems> items;
  std::vector<QVOptions> options;
  std::vector<int> itemOptionCounts;
};

AnalysedProject readProject(const fs::path& path) {
  // The record readers open the file for writing too, so they read a copy.
  testing::TempDir dir;
  const std::string copy = dir.file(path.filename().string());
  testing::writeFile(copy, testing::readFile(path));
  AnalysedProject project;
  std::int32_t position = firstRecordOffset;
  EXPECT_TRUE(project.header.fileget(copy, position));
  project.items.resize(project.header.itemCount);
  for (QVItems& item : project.items) {
    EXPECT_TRUE(item.fileget(copy, position));
    project.itemOptionCounts.push_back(item.optionCount);
  }
  project.options.resize(project.header.optionTotal);
  for (QVOptions& option : project.options) EXPECT_TRUE(option.fileget(copy, position));
  return project;
}

// The three-parameter logistic values printed for every item, in item order.
std::vector<std::array<double, 3>> printedLogistic3(const fs::path& resultFile) {
  std::istringstream lines(testing::readFile(resultFile));
  std::vector<std::array<double, 3>> values;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Three-parameter logistic parameters") == std::string::npos) continue;
    std::array<double, 3>& item = values.emplace_back();
    std::istringstream fields(line);
    for (double& value : item) fields >> value;
  }
  return values;
}

// `value` as the result file prints it, read back.
double printed(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

std::vector<fs::path> analysedProjects() {
  std::vector<fs::path> paths;
  for (const char* caseName : {"mathexam", "twoprojects"}) {
    const fs::path expected = testing::goldenDir() / caseName / "expected";
    if (!fs::exists(expected)) continue;
    for (const fs::directory_entry& set : fs::directory_iterator(expected)) {
      for (const fs::directory_entry& file : fs::directory_iterator(set.path())) {
        if (file.path().extension() == ".qv") paths.push_back(file.path());
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class GoldenFits : public ::testing::TestWithParam<fs::path> {};

TEST_P(GoldenFits, ReproduceTheStoredResults) {
  const fs::path path = GetParam();
  const AnalysedProject stored = readProject(path);
  const int d = stored.header.displayCount;
  const std::vector<float> grid(stored.header.normalPoints.begin(), stored.header.normalPoints.begin() + d);

  std::vector<float> arcPoints(d), arcDensity(d);
  std::array<float, 5> arcReference{};
  computeArcLength(stored.itemOptionCounts, stored.options, grid, arcPoints, arcDensity, arcReference);
  for (int j = 0; j < d; ++j) {
    EXPECT_EQ(arcPoints[j], stored.header.arcLengthPoints[j]) << "arc length " << j;
    EXPECT_EQ(arcDensity[j], stored.header.arcLengthDensity[j]) << "arc density " << j;
  }
  for (int q = 0; q < 5; ++q) EXPECT_EQ(arcReference[q], stored.header.arcLengthReference[q]) << q;

  std::vector<int> total(d);
  for (int j = 0; j < d; ++j) total[j] = static_cast<int>(stored.header.expectedTotalMilli[j]);
  std::vector<float> scoreValues(d);
  const ExpectedScoreMoments moments = computeExpectedScoreMoments(
      total, std::span<const float>(stored.header.expectedScoreDensity.data(), d), scoreValues);
  for (int j = 0; j < d; ++j) ASSERT_EQ(scoreValues[j], stored.header.expectedScorePoints[j]) << j;

  std::vector<QVItems> items = stored.items;
  std::vector<QVOptions> options = stored.options;
  for (QVOptions& option : options) option.quadCoefficients = {};
  std::vector<int> work(static_cast<std::size_t>(RunSettings::maxOptionsPerItem) * d);
  int firstOption = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const QVItems& item = items[i];
    ASSERT_TRUE(fitLogisticQuadratic(item.itemType, item.optionCount, firstOption, item.keyOption, work,
                                     options, grid, 0, 0.0f, 1.0f));
    ASSERT_TRUE(fitLogisticQuadratic(item.itemType, item.optionCount, firstOption, item.keyOption, work,
                                     options, scoreValues, 3, moments.mean, moments.standardDeviation));
    if (item.isMultipleChoice()) fitThreeParameterLogistic(i, items, options, grid);
    for (int k = firstOption; k < firstOption + item.optionCount; ++k) {
      for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(options[k].quadCoefficients[t], stored.options[k].quadCoefficients[t])
            << "item " << i << " option " << k - firstOption << " coefficient " << t;
      }
    }
    firstOption += item.optionCount;
  }

  fs::path resultFile = path;
  resultFile.replace_extension(".prb");
  const std::vector<std::array<double, 3>> logistic3 = printedLogistic3(resultFile);
  ASSERT_EQ(logistic3.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(printed(items[i].logistic3[t]), logistic3[i][t]) << "item " << i << " parameter " << t;
    }
  }

  std::vector<float> information(d);
  computeTestInformation(stored.itemOptionCounts, options, information, grid, 0);
  for (int j = 0; j < d; ++j) EXPECT_EQ(information[j], stored.header.testInformation[j]) << j;
  computeTestInformation(stored.itemOptionCounts, options, information, scoreValues, 3);
  for (int j = 0; j < d; ++j) EXPECT_EQ(information[j], stored.header.testInformation[d + j]) << d + j;
}

// Without the golden folder there is nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenFits);
INSTANTIATE_TEST_SUITE_P(Cases, GoldenFits, ::testing::ValuesIn(analysedProjects()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           return info.param.parent_path().parent_path().parent_path().filename().string() +
                                  "_" + info.param.parent_path().filename().string() + "_" +
                                  info.param.stem().string();
                         });

}  // namespace
}  // namespace marlowen
