/*
 * Writes a small comparison with the same CSV functions that the reader's tables come from, then
 * reads it back and renders it. The fixture keeps the records, the header and the comparison in
 * agreement, and each test of a refusal spoils one side: a file, the project's items or the
 * header. Expected problems are compared in full, so they also fix which file is checked first. A
 * test must call write() before it reads, as the constructor only fills memory.
 */
#include "report/group_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "result_files/group_tables.h"
#include "tests/support/item_records.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

// Two items compared between "b<" and "a" as the batch writes the files.
struct WrittenComparison {
  testing::TempDir dir;
  testing::ItemRecords records;
  // The sizes 60 and 70 add up to the 130 entries, and the "<" in the second name shows whether
  // the page escapes it.
  GroupAssignment groups{{"a", "b<"}, {60, 70}, std::vector<std::int32_t>(130, 0), {}};
  GroupComparison comparison;
  std::vector<float> grid = {-1.0f, 0.0f, 1.0f};

  QVScale header;  // analysed on `grid` with smoothing 0.4

  WrittenComparison() {
    header.displayCount = 3;
    header.smoothing = 0.4f;
    // Fills only the first three display points, matching the display count of 3.
    std::copy(grid.begin(), grid.end(), header.normalPoints.begin());
    records.addMultipleChoice("AB", 0).addMultipleChoice("AB", 1);
    records.items[0].label = "first";
    records.items[1].label = "second";
    // Has areas but no class, so it must stay unflagged.
    ItemDifference clear;
    clear.focal = 1;
    clear.signedArea = 0.01;
    clear.unsignedArea = 0.02;
    clear.signedAreaError = 0.05;
    // Starts as a copy, so whatever is not set again below, such as the focal group and the error,
    // is shared with the first row.
    ItemDifference large = clear;
    large.item = 1;
    large.signedArea = -0.2;
    large.unsignedArea = 0.25;
    large.signedAreaP = 0.01;
    large.unsignedAreaP = 0.01;
    large.signedAreaClass = DifferenceClass::c;
    large.unsignedAreaClass = DifferenceClass::c;
    // The negative delta with class C is what reads back as "C-".
    large.mantelHaenszel = MantelHaenszel{3.0, -2.58, 0.5, DifferenceClass::c};
    comparison.differences = {clear, large};
    for (int g = 0; g < 2; ++g) {
      CurveTable<float> scores(2, 3);
      for (int i = 0; i < 2; ++i) {
        // Multiples of 0.25 are exact in binary, so the test can compare them for equality. Item 1
        // in group 1 gets 0.5, 0.75 and 1.
        for (int k = 0; k < 3; ++k) scores.row(i)[k] = 0.25f * static_cast<float>(k + i + g);
      }
      comparison.expectedScores.push_back(scores);
      // Four rows, for two items with two options each.
      CurveTable<int> curves(4, 3);
      for (std::size_t row = 0; row < 4; ++row) {
        // Thousandths: group 1 gets 250, 500 and 750, read back as 0.25, 0.5 and 0.75.
        for (int k = 0; k < 3; ++k) curves.row(row)[k] = static_cast<int>(250 * (k + g));
      }
      comparison.curves.push_back(curves);
    }
  }
  void write() const {
    const ShownLabels labels = shownLabels(records.view(), nullptr);
    testing::writeFile(dir.file("p-groups-items.csv"), groupItemsCsv(labels, groups, 0, comparison));
    testing::writeFile(dir.file("p-groups-curves.csv"),
                       groupCurvesCsv(records.view(), labels, groups, grid, comparison));
    testing::writeFile(dir.file("p-groups-options.csv"),
                       groupOptionsCsv(records.view(), labels, groups, grid, comparison));
    // The smoothing and grid given here equal those in the header, so the unchanged files fit.
    testing::writeFile(dir.file("p-groups-settings.csv"),
                       groupSettingsCsv({0.4f, grid, false, false}, groups, {}, comparison));
  }
};

TEST(GroupReport, ReadsWhatTheBatchWrote) {
  const WrittenComparison written;
  const ProjectItems items = written.records.view();
  // Nothing is written yet, which must count as absent and not as a failure.
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, items).status, CompanionStatus::absent);
  written.write();
  const GroupReport report = readGroupReport(written.dir.file("p"), written.header, items, true);
  ASSERT_EQ(report.status, CompanionStatus::read) << report.problem;
  EXPECT_EQ(report.groups, (std::vector<std::string>{"a", "b<"}));
  EXPECT_EQ(report.displayValues, (std::vector<double>{-1, 0, 1}));
  EXPECT_EQ(report.curves[1][1], (std::vector<double>{0.5, 0.75, 1.0}));
  EXPECT_EQ(report.optionCurves[1][1][1], (std::vector<double>{0.25, 0.5, 0.75}));
  ASSERT_EQ(report.rows.size(), 2u);
  EXPECT_EQ(report.rows[1].item, 1u);
  EXPECT_EQ(report.rows[1].focal, "b<");
  EXPECT_EQ(report.rows[1].reference, "a");
  EXPECT_DOUBLE_EQ(report.rows[1].unsignedArea, 0.25);
  EXPECT_EQ(report.rows[1].areaClass, "C-");
  EXPECT_EQ(report.rows[1].differenceClass, "C-");
  EXPECT_TRUE(groupRowFlagged(report.rows[1]));
  EXPECT_FALSE(groupRowFlagged(report.rows[0]));

  // The largest unsigned area first, flagged, names escaped, linked to the item.
  const ShownLabels labels = shownLabels(written.records.view(), nullptr);
  const std::string html = groupReportHtml(report, labels, [](std::size_t item) { return "#i" + std::to_string(item); });
  EXPECT_NE(html.find("<tr class=\"flagged\"><td><a href=\"#i1\">Item 2: second</a></td><td>b&lt;</td>"), std::string::npos)
      << html;
  // Item 1 is second in the file but flagged and larger, so its link must come first.
  EXPECT_LT(html.find("#i1"), html.find("#i0"));
}

TEST(GroupReport, RefusesFilesThatDoNotFitTheProject) {
  const WrittenComparison written;
  written.write();
  testing::ItemRecords one;
  one.addMultipleChoice("AB", 0);
  // The curves are read first, so they are the file named although the others do not fit one item
  // either.
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, one.view()).problem,
            written.dir.file("p-groups-curves.csv") + " does not hold every item's curves");
  const ProjectItems items = written.records.view();
  // A table of another version, without a column the report reads.
  const std::string itemsTable = testing::readFile(written.dir.file("p-groups-items.csv"));
  std::string older = itemsTable;
  // The ten characters are the column's name with both commas; one comma goes back to keep its
  // neighbours apart.
  older.replace(older.find(",lr_class,"), 10, ",");
  testing::writeFile(written.dir.file("p-groups-items.csv"), older);
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, items).problem,
            written.dir.file("p-groups-items.csv") + " has no column \"lr_class\"");
  // Restored, so that the next refusal can come only from the options file.
  testing::writeFile(written.dir.file("p-groups-items.csv"), itemsTable);
  // The search for the cut starts before the final newline and so finds the one that ends the row
  // before the last.
  std::string options = testing::readFile(written.dir.file("p-groups-options.csv"));
  // The last row missing.
  testing::writeFile(written.dir.file("p-groups-options.csv"), options.substr(0, options.rfind('\n', options.size() - 2) + 1));
  // Without options requested, the shortened file is not opened and cannot cause a refusal.
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, items).status, CompanionStatus::read);
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, items, true).problem,
            written.dir.file("p-groups-options.csv") + " does not hold every option's curves");
  std::string curves = testing::readFile(written.dir.file("p-groups-curves.csv"));
  // Cuts the table at its last "2,", so the end of the curves is lost.
  testing::writeFile(written.dir.file("p-groups-curves.csv"), curves.substr(0, curves.rfind("2,")));
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, items).problem,
            written.dir.file("p-groups-curves.csv") + " does not hold every item's curves");
  testing::writeFile(written.dir.file("p-groups-curves.csv"), "item,group\n");
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, items).status, CompanionStatus::refused);
}

// Tables made on another scale than the project's analysis are refused with
// every difference named; without their settings they are refused too.
TEST(GroupReport, RefusesTablesOfAnotherScale) {
  const WrittenComparison written;
  written.write();
  const ProjectItems items = written.records.view();
  const std::string settings = written.dir.file("p-groups-settings.csv");
  QVScale header = written.header;
  header.smoothing = 0.2f;
  // Index 2 is the last of three display points, hence the upper limit. The lower limit and the
  // count still agree and must not be named.
  header.normalPoints[2] = 1.5f;
  EXPECT_EQ(readGroupReport(written.dir.file("p"), header, items).problem,
            settings + " does not fit the project's analysis: smoothing 0.4 where the analysis has 0.2, "
                       "upper_limit 1 where the analysis has 1.5");
  header = written.header;
  // One change gives two differences: with two display points the upper limit is read at index 1,
  // where the grid has 0.
  header.displayCount = 2;
  EXPECT_EQ(readGroupReport(written.dir.file("p"), header, items).problem,
            settings + " does not fit the project's analysis: display_values 3 where the analysis has 2, "
                       "upper_limit 1 where the analysis has 0");
  // The items file is still there, so the missing settings lead to a refusal and not to an absent
  // comparison.
  std::filesystem::remove(settings);
  EXPECT_EQ(readGroupReport(written.dir.file("p"), written.header, items).problem, settings + " cannot be opened");
}

}  // namespace
}  // namespace marlowen
