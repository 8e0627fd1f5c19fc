/*
 * Writes whole reports into a temporary folder and compares the files on disk with what
 * projectCharts and reportTables list for the same records. The fixture supplies records and a
 * request, which a test may change before it writes. The tests cover a full report, the optional
 * PDF, paths that cannot be written, and values that are not finite.
 */
#include "project_report/report_folder.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <limits>
#include <regex>
#include <set>

#include "project_report/project_charts.h"
#include "project_report/report_tables.h"
#include "tests/support/project_builder.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Gives paths relative to `folder`, with forward slashes on every system so that they match names
// built with "plots/". Folders themselves are left out, even empty ones.
std::set<std::string> filesUnder(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return files;
}

class ProjectReport : public ::testing::Test {
 protected:
  testing::TempDir dir;
  const fs::path folder = dir.path() / "nested" / "report";
  ProjectRecords records = testing::resultRecords({testing::multipleChoiceItem(3, 0), testing::scaleItem(2)}, 21);
  ReportRequest request{DisplayScale::normal, false, "test.qv", "test", nullptr, {}};

  // Uses `records` and `request` as they are at the call, so a test must change them first. A set
  // would hide two charts with the same stem; the count in the outcome would not.
  std::set<std::string> expectedFiles() const {
    std::set<std::string> files = {"index.html"};
    for (const ReportChart& chart : projectCharts(records, request.scale)) {
      files.insert("plots/" + chart.stem + ".svg");
      files.insert("plots/" + chart.stem + ".png");
    }
    for (const ReportFile& table : reportTables(records, threeParameterLogistics(records))) files.insert("tables/" + table.name);
    return files;
  }
};

TEST_F(ProjectReport, WritesEveryPlotAndTableThenThePage) {
  fs::create_directories(folder);
  testing::writeFile(folder / "notes.txt", "mine");
  const ReportOutcome outcome = writeProjectReport(records, request, folder);
  ASSERT_TRUE(outcome.ok()) << outcome.failedPath;
  // Six charts of the whole test, and two for each of the two items.
  EXPECT_EQ(outcome.plots, 6u + 4u);
  EXPECT_EQ(outcome.tables, 4u + 2u);
  std::set<std::string> files = expectedFiles();
  files.insert("notes.txt");
  EXPECT_EQ(filesUnder(folder), files);
  EXPECT_EQ(testing::readFile(folder / "notes.txt"), "mine");
  for (const std::string& file : files) EXPECT_GT(fs::file_size(folder / file), 0u) << file;
}

TEST_F(ProjectReport, PdfOnlyWhenAsked) {
  request.pdf = true;
  ASSERT_TRUE(writeProjectReport(records, request, folder).ok());
  std::set<std::string> files = expectedFiles();
  files.insert("report.pdf");
  EXPECT_EQ(filesUnder(folder), files);
  EXPECT_TRUE(testing::readFile(folder / "report.pdf").starts_with("%PDF-"));
}

TEST_F(ProjectReport, NamesWhatItCouldNotWrite) {
  // A folder that cannot be made: a file stands in its way.
  testing::writeFile(dir.path() / "nested", "a file");
  // The report's folder is the first thing made, so it is the path named, not the file in its way.
  EXPECT_EQ(writeProjectReport(records, request, folder).failedPath, folder);

  // A plot that cannot be written: the page is not written either.
  const fs::path other = dir.path() / "other";
  // A folder that bears the picture's name cannot be opened as a file, while the plots before it
  // can still be written.
  fs::create_directories(other / "plots" / "item-002-score.png");
  const ReportOutcome outcome = writeProjectReport(records, request, other);
  EXPECT_EQ(outcome.failedPath, other / "plots" / "item-002-score.png");
  EXPECT_FALSE(fs::exists(other / "index.html"));
}

// One display point, and values that are not finite where an analysis gone
// wrong could leave them: still a full report, every plot well drawn.
TEST_F(ProjectReport, CopesWithOnePointAndValuesThatAreNotFinite) {
  records = testing::resultRecords({testing::multipleChoiceItem(3, 0), testing::scaleItem(2)}, 1);
  records.header.testInformation[0] = std::numeric_limits<float>::quiet_NaN();
  records.header.expectedScorePoints[0] = std::numeric_limits<float>::infinity();
  records.items[1].expectedItemScore[0] = -std::numeric_limits<float>::infinity();
  request.pdf = true;
  const ReportOutcome outcome = writeProjectReport(records, request, folder);
  ASSERT_TRUE(outcome.ok()) << outcome.failedPath;
  EXPECT_EQ(outcome.plots, 10u);
  // Looks only inside attributes that place or size something: a plain search for "inf" would also
  // find the word "information" in a title.
  const std::regex notFinite(R"(\b(points|d|x|y|width|height|transform)="[^"]*(nan|inf))", std::regex::icase);
  for (const ReportChart& chart : projectCharts(records, request.scale)) {
    const std::string svg = testing::readFile(folder / "plots" / (chart.stem + ".svg"));
    // Reading to the end makes the parser report any XML that is not well formed.
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    while (!reader.atEnd()) reader.readNext();
    EXPECT_FALSE(reader.hasError()) << chart.stem << ": " << reader.errorString().toStdString();
    EXPECT_FALSE(std::regex_search(svg, notFinite)) << chart.stem;
  }
}

}  // namespace
}  // namespace marlowen
