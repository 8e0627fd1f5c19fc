/*
 * Runs writeProjectReport on real folders below a temporary one and reads back what it left on
 * disk. Most tests change the fixture's records or request, write a report and compare the files
 * found with those that projectCharts and reportTables lead one to expect, then look into single
 * pages, images or tables. The others set something in the report's way first, such as foreign
 * files, a link or a held lock, and check both the outcome and what was left untouched.
 */
#include "report/report_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QImage>
#include <QXmlStreamReader>
#include <functional>
#include <limits>
#include <regex>
#include <set>

#include "plots/chart_files.h"
#include "report/project_charts.h"
#include "report/report_tables.h"
#include "analysis/stored_analysis.h"
#include "tests/support/project_builder.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Paths are relative and use forward slashes, so the sets of two folders can be compared. Folders
// are not listed, so an empty one goes unseen. Throws when `folder` does not exist or is no
// folder.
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
  // Neither level exists at first, so a report has to make the parent too. Built from `dir`, which
  // must stay declared before it.
  const fs::path folder = dir.path() / "nested" / "report";
  ProjectRecords records = testing::resultRecords({testing::multipleChoiceItem(3, 0), testing::scaleItem(2)}, 21);
  // Members not given here keep their defaults: no folder is replaced by force, and up to 100
  // items share one page, so these two items do.
  ReportRequest request{DisplayScale::normal, false, false, "test.qv", "test", nullptr, {}};

  // Works the names out with the functions the writer itself uses, so it shows files lost or
  // added, not a wrong stem or table name. It follows `request.png` as it is at the call; a test
  // that asks for the PDF or for item pages adds those names itself.
  std::set<std::string> expectedFiles() const {
    std::set<std::string> files = {"index.html", ".marlowen-report"};
    for (const ReportChart& chart : projectCharts(records, request.scale, storedResultsOf(records).binSizes)) {
      files.insert("plots/" + chart.stem + ".svg");
      if (request.png) files.insert("plots/" + chart.stem + ".png");
    }
    for (const ReportFile& table :
         reportTables(records, storedResultsOf(records).logistics, storedResultsOf(records).binSizes)) {
      files.insert("tables/" + table.name);
    }
    return files;
  }
};

TEST_F(ProjectReport, WritesEveryPlotAndTableThenThePage) {
  const ReportOutcome outcome = writeProjectReport(records, request, folder);
  ASSERT_TRUE(outcome.ok()) << outcome.failedPath;
  // Six plots of the whole test, then options and score for each of the two items.
  EXPECT_EQ(outcome.plots, 6u + 4u);
  // curves.csv counts once although it is written in pieces, because only a table's first piece
  // raises the count.
  EXPECT_EQ(outcome.tables, 5u + 2u);
  const std::set<std::string> files = expectedFiles();
  EXPECT_EQ(filesUnder(folder), files);
  for (const std::string& file : files) EXPECT_GT(fs::file_size(folder / file), 0u) << file;
  // Tables written as they are made, curves.csv an item at a time, are the
  // tables whole.
  for (const ReportFile& table :
       reportTables(records, storedResultsOf(records).logistics, storedResultsOf(records).binSizes)) {
    EXPECT_EQ(testing::readFile(folder / "tables" / table.name), table.bytes) << table.name;
  }
  const std::string page = testing::readFile(folder / "index.html");
  EXPECT_NE(page.find("href=\"#item-2\""), std::string::npos);
  EXPECT_NE(page.find("data:image/svg+xml;base64,"), std::string::npos);
  EXPECT_EQ(page.find(">PNG</a>"), std::string::npos);
}

// PNG images only when asked for, each beside its SVG and linked from the page.
TEST_F(ProjectReport, WritesPngImagesWhenAskedFor) {
  request.png = true;
  ASSERT_TRUE(writeProjectReport(records, request, folder).ok());
  EXPECT_EQ(filesUnder(folder), expectedFiles());
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString((folder / "plots" / "item-002-options.png").string())));
  EXPECT_EQ(image.size(), QSize(chartWidth, chartHeight));
  EXPECT_NE(testing::readFile(folder / "index.html").find("<a href=\"plots/item-002-options.png\">PNG</a>"),
            std::string::npos);
}

TEST_F(ProjectReport, AReportReplacesTheOneBeforeWholeAndLeavesNothingBeside) {
  ASSERT_TRUE(writeProjectReport(records, request, folder).ok());
  // A file the second report would not write itself: it can only vanish if the folder is replaced
  // whole, not written over.
  testing::writeFile(folder / "plots" / "item-009-score.png", "a plot of an item the project no longer has");
  ASSERT_TRUE(writeProjectReport(records, request, folder).ok());
  EXPECT_EQ(filesUnder(folder), expectedFiles());
  EXPECT_EQ(filesUnder(folder.parent_path()).size(), expectedFiles().size());
  // Also catches an empty folder left beside the report, which filesUnder would not list.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.parent_path()), fs::directory_iterator()), 1);
}

// What stands at the report's name and is not a report is left alone, unless
// the request says to replace it; a link there is replaced, not followed.
TEST_F(ProjectReport, ReplacesOnlyAReportUnlessTold) {
  // Stands outside "nested", which is cleared before each case, so one report serves as the link's
  // target throughout.
  const fs::path elsewhere = dir.path() / "elsewhere";
  ASSERT_TRUE(writeProjectReport(records, request, elsewhere).ok());
  const std::set<std::string> reportFiles = filesUnder(elsewhere);
  const auto notes = [&] {
    fs::create_directories(folder);
    testing::writeFile(folder / "notes.txt", "mine");
  };
  const auto linkToReport = [&] {
    fs::create_directories(folder.parent_path());
    fs::create_directory_symlink(elsewhere, folder);
  };
  const auto file = [&] {
    fs::create_directories(folder.parent_path());
    testing::writeFile(folder, "a file");
  };
  const auto emptyFolder = [&] { fs::create_directories(folder); };
  const struct {
    const char* name;
    std::function<void()> make;
    bool replaceable;
  } cases[] = {
      {"a folder of other files", notes, false},
      {"a link to a report", linkToReport, false},
      {"a file", file, false},
      {"an empty folder", emptyFolder, true},
  };
  for (const auto& c : cases) {
    for (const bool force : {false, true}) {
      // Starts each case afresh: a report left by a forced run would itself be replaceable. For
      // the link this removes the link, not the report it leads to.
      fs::remove_all(dir.path() / "nested");
      c.make();
      EXPECT_EQ(mayReplaceReportFolder(folder), c.replaceable) << c.name;
      request.replaceAnyFolder = force;
      const ReportOutcome outcome = writeProjectReport(records, request, folder);
      const bool replaced = force || c.replaceable;
      EXPECT_EQ(outcome.ok(), replaced) << c.name;
      EXPECT_EQ(outcome.failure == ReportOutcome::Failure::notAReport, !replaced) << c.name;
      // symlink_status does not follow a link, so one left in place does not pass for a new report
      // although it leads to a complete one. The folder test comes first because filesUnder would
      // throw on a plain file.
      EXPECT_EQ(fs::is_directory(fs::symlink_status(folder)) && filesUnder(folder) == expectedFiles(), replaced)
          << c.name;
      EXPECT_EQ(filesUnder(elsewhere), reportFiles) << c.name;  // never written through the link
    }
  }
}

TEST_F(ProjectReport, LeavesAFolderThatAnotherReportIsBeingWrittenTo) {
  fs::create_directories(folder.parent_path());
  // The lock stands beside the folder and is named after it: "report" gives ".report.lock".
  const fs::path lock = folder.parent_path() / ".report.lock";
  testing::writeFile(lock, "");
  // A flock lock belongs to the opening of the file, not to the process, so this descriptor can
  // play the other writer from within the same process.
  const int other = ::open(lock.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  const ReportOutcome outcome = writeProjectReport(records, request, folder);
  EXPECT_EQ(outcome.failure, ReportOutcome::Failure::busy);
  EXPECT_FALSE(fs::exists(folder));
  ::close(other);
  // Closing the descriptor gave up the lock. The lock file still stood there, so it is the held
  // lock and not the file that keeps a report out; the report that succeeds then removes the file.
  EXPECT_TRUE(writeProjectReport(records, request, folder).ok());
  EXPECT_FALSE(fs::exists(lock));
}

// More items than one page shows: the page keeps the items table and the
// plots of the whole test, and each item has a page of its own; both name
// the items by their full labels.
TEST_F(ProjectReport, ManyItemsGetPagesOfTheirOwn) {
  // Two items are more than one, so each gets its own page.
  request.itemsOnOnePage = 1;
  // Runs on across the items, since the records keep all options in one sequence: the first item
  // takes 0 to 2, the second 3 and 4.
  std::size_t option = 0;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    ItemText& text = request.fullLabels.emplace_back();
    text.label = "Full label " + std::to_string(i + 1);
    for (int k = 0; k < records.items[i].optionCount; ++k) {
      text.options.push_back({records.options[option++].code, "", ""});
    }
  }
  ASSERT_TRUE(writeProjectReport(records, request, folder).ok());
  std::set<std::string> files = expectedFiles();
  files.insert({"item-001.html", "item-002.html"});
  EXPECT_EQ(filesUnder(folder), files);
  const std::string page = testing::readFile(folder / "index.html");
  EXPECT_NE(page.find("href=\"item-002.html\">Item 2: Full label 2</a>"), std::string::npos);
  EXPECT_EQ(page.find("item-002-score.svg"), std::string::npos);
  EXPECT_NE(page.find("expected-total.svg"), std::string::npos);
  const std::string itemPage = testing::readFile(folder / "item-002.html");
  EXPECT_NE(itemPage.find("href=\"plots/item-002-score.svg\""), std::string::npos);
  // The item's plots are shown from their files in the folder, not again
  // embedded.
  std::set<std::string> shown;
  // The backslash matters to C++ rather than to the pattern: without it the group's closing
  // parenthesis and the quote would meet and end the raw string early.
  const std::regex source(R"(<img src="([^"]*)\")");
  for (auto match = std::sregex_iterator(itemPage.begin(), itemPage.end(), source); match != std::sregex_iterator();
       ++match) {
    shown.insert((*match)[1]);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"plots/item-002-options.svg", "plots/item-002-score.svg"}));
  for (const std::string& file : shown) EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  EXPECT_EQ(itemPage.find("data:image"), std::string::npos);
  EXPECT_NE(itemPage.find("href=\"index.html\""), std::string::npos);
  EXPECT_NE(itemPage.find("<h3>Item 2: Full label 2</h3>"), std::string::npos);
  EXPECT_EQ(itemPage.find("item-001-"), std::string::npos);
  EXPECT_EQ(itemPage.find("expected-total"), std::string::npos);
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
  // Nothing can stand below a file, so the check for a replaceable folder finds nothing there, and
  // it is making the new folder that fails. The outcome names the report's folder, not the file in
  // the way.
  EXPECT_EQ(writeProjectReport(records, request, folder).failedPath, folder);
}

// One display point, and values that are not finite where an analysis gone
// wrong could leave them: still a full report, every plot well drawn.
TEST_F(ProjectReport, CopesWithOnePointAndValuesThatAreNotFinite) {
  records = testing::resultRecords({testing::multipleChoiceItem(3, 0), testing::scaleItem(2)}, 1);
  // These values feed the plots of the test information, the expected total score and the second
  // item's score, the last two being infinite with opposite signs.
  records.header.testInformation[0] = std::numeric_limits<float>::quiet_NaN();
  records.header.expectedScorePoints[0] = std::numeric_limits<float>::infinity();
  records.items[1].expectedItemScore[0] = -std::numeric_limits<float>::infinity();
  request.pdf = true;
  const ReportOutcome outcome = writeProjectReport(records, request, folder);
  ASSERT_TRUE(outcome.ok()) << outcome.failedPath;
  EXPECT_EQ(outcome.plots, 10u);
  // Looks only inside attributes that place or size something, because ordinary text may hold
  // these letters: "information" contains "inf". The word boundary keeps "d" from matching the end
  // of "id".
  const std::regex notFinite(R"(\b(points|d|x|y|width|height|transform)="[^"]*(nan|inf))", std::regex::icase);
  for (const ReportChart& chart : projectCharts(records, request.scale, storedResultsOf(records).binSizes)) {
    const std::string svg = testing::readFile(folder / "plots" / (chart.stem + ".svg"));
    // Reads the picture as XML to its end or first error; atEnd is true after an error too, so the
    // loop always stops and hasError tells which it was.
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    while (!reader.atEnd()) reader.readNext();
    EXPECT_FALSE(reader.hasError()) << chart.stem << ": " << reader.errorString().toStdString();
    EXPECT_FALSE(std::regex_search(svg, notFinite)) << chart.stem;
  }
}

}  // namespace
}  // namespace marlowen
