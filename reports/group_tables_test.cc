/*
 * Sets up one small group comparison by hand and checks the texts made from it: the items, curves
 * and options tables and the plain-text summary. Compared holds two items, two groups and their
 * differences; the curves and options tests put their own tables into a copy before writing. Since
 * no statistic is computed here, the tests pin row order, quoting, empty cells and number formats.
 */
#include "reports/group_tables.h"

#include <gtest/gtest.h>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// A multiple-choice item that favours the reference group clearly, and a
// scale item (no Mantel-Haenszel check) compared without a bootstrap.
struct Compared {
  testing::ItemRecords records;
  // The sizes 60 and 70 are stated here and not counted from groupOf, which starts with all 131
  // examinees in group 0. The comma in the second name makes the CSV tables quote it.
  GroupAssignment groups{{"boys", "girls, older"}, {60, 70}, std::vector<std::int32_t>(131, 0)};
  GroupComparison comparison;
  // Names and full labels as the labels table gives them, in UTF-8.
  ShownLabels labels{{"Q1", "Q2"}, {"Größe, in cm", "Q2"}, {{"A", "B"}, {"1", "2"}}};

  Compared() {
    records.addMultipleChoice("AB", 0);
    records.add('S', 0, "12", {0, 1});
    // Padded with blanks to eight characters; the summary, which is not given the shown labels,
    // must print it as plain "Q1".
    records.items[0].label = "Q1      ";
    records.items[1].label = "Q2      ";
    // The last examinee belongs to no group, so 60 + 70 + 1 gives the summary's "131 (1 in no
    // group)".
    groups.groupOf[130] = GroupAssignment::noGroup;
    ItemDifference first{0, 0, -0.125, 0.25, 0.03125, 0.0625, MantelHaenszel{4.0, -3.257742, 0.5, DifferenceClass::c}};
    ItemDifference second{1, 0, 0.01, 0.02, std::nullopt, std::nullopt, std::nullopt};
    comparison.strata = 12;
    comparison.differences = {first, second};
  }
};

TEST(GroupTables, ItemsFileHasOneRowPerItemAndFocalGroup) {
  const Compared c;
  // The 1 is the index of the reference group, which leaves "boys" as the only focal group. The
  // second item has neither standard errors nor a Mantel-Haenszel result, so its last seven cells,
  // the area flag among them, stay empty.
  EXPECT_EQ(groupItemsCsv(c.records.view(), c.labels, c.groups, 1, c.comparison),
            "item,item_name,item_label,focal_group,reference_group,focal_n,reference_n,signed_area,unsigned_area,"
            "signed_area_se,unsigned_area_se,area_flag,mh_alpha,mh_delta,mh_delta_se,mh_class\n"
            "1,Q1,\"Größe, in cm\",boys,\"girls, older\",60,70,-0.125000,0.250000,0.031250,0.062500,yes,4.000000,-3.257742,"
            "0.500000,C-\n"
            "2,Q2,Q2,boys,\"girls, older\",60,70,0.010000,0.020000,,,,,,,\n");
}

TEST(GroupTables, CurvesFileHasOneRowPerItemGroupAndDisplayValue) {
  Compared c;
  CurveTable<float> first(2, 2);
  CurveTable<float> second(2, 2);
  // Each group has its own table with a row per item and a column per display value: 0.25 and 0.5
  // are item 1 for "boys", 1 and 1.5 are item 2.
  const float values[] = {0.25f, 0.5f, 1.0f, 1.5f};
  for (int k = 0; k < 2; ++k) {
    first.row(0)[k] = values[k];
    first.row(1)[k] = values[k + 2];
    second.row(0)[k] = -values[k];
    second.row(1)[k] = 0.1f;
  }
  c.comparison.expectedScores = {first, second};
  const float grid[] = {-1.5f, 2.5f};
  EXPECT_EQ(groupCurvesCsv(c.records.view(), c.labels, c.groups, grid, c.comparison),
            "item,item_name,item_label,group,display_value,expected_score\n"
            "1,Q1,\"Größe, in cm\",boys,-1.5,0.25\n1,Q1,\"Größe, in cm\",boys,2.5,0.5\n"
            "1,Q1,\"Größe, in cm\",\"girls, older\",-1.5,-0.25\n1,Q1,\"Größe, in cm\",\"girls, older\",2.5,-0.5\n"
            "2,Q2,Q2,boys,-1.5,1\n2,Q2,Q2,boys,2.5,1.5\n2,Q2,Q2,\"girls, older\",-1.5,0.1\n"
            "2,Q2,Q2,\"girls, older\",2.5,0.1\n");
}

TEST(GroupTables, OptionsFileHasOneRowPerOptionGroupAndDisplayValue) {
  Compared c;
  // The rows run over the options of all items, item after item: rows 0 and 1 are item 1, rows 2
  // and 3 item 2.
  CurveTable<int> first(4, 1);
  CurveTable<int> second(4, 1);
  for (std::size_t row = 0; row < 4; ++row) {
    // Probabilities are held in thousandths: row 1 gives 250, printed as 0.25, and its counterpart
    // 750 in the other group as 0.75.
    first.row(row)[0] = static_cast<int>(250 * row);
    second.row(row)[0] = static_cast<int>(1000 - 250 * row);
  }
  c.comparison.curves = {first, second};
  const float grid[] = {0.5f};
  EXPECT_EQ(groupOptionsCsv(c.records.view(), c.labels, c.groups, grid, c.comparison),
            "item,item_name,item_label,option,group,display_value,probability\n"
            "1,Q1,\"Größe, in cm\",1,boys,0.5,0\n1,Q1,\"Größe, in cm\",1,\"girls, older\",0.5,1\n"
            "1,Q1,\"Größe, in cm\",2,boys,0.5,0.25\n1,Q1,\"Größe, in cm\",2,\"girls, older\",0.5,0.75\n"
            "2,Q2,Q2,1,boys,0.5,0.5\n2,Q2,Q2,1,\"girls, older\",0.5,0.5\n2,Q2,Q2,2,boys,0.5,0.75\n"
            "2,Q2,Q2,2,\"girls, older\",0.5,0.25\n");
}

TEST(GroupTables, SummaryListsTheFlaggedRowsWithTheRules) {
  const Compared c;
  const std::string text =
      groupSummaryText("p.qv", c.records.view(), c.groups, {1, 200, 7, false}, c.comparison);
  // The areas section is cut off here, so a change in its wording does not break this comparison.
  EXPECT_EQ(text.substr(0, text.find("areas:")),
            "project: p.qv\nexaminees: 131 (1 in no group)\ngroups: \"boys\" 60, \"girls, older\" 70\n"
            "reference: \"girls, older\"\nstrata: 12 total scores\nbootstrap: 200 replicates, seed 7\n");
  EXPECT_NE(text.find(groupRulesText()), std::string::npos);
  // Areas have four decimals and the delta two. 0.03125 lies exactly halfway between two such
  // texts and is expected as the even one, 0.0312.
  EXPECT_EQ(text.substr(text.find("flagged:")),
            "flagged: 1 of 2 item and focal group pairs\n"
            "item\titem_label\tfocal_group\tsigned_area\tunsigned_area\tsigned_area_se\tarea_flag\tmh_delta\t"
            "mh_delta_se\tmh_class\n"
            "1\tQ1\tboys\t-0.1250\t0.2500\t0.0312\tyes\t-3.26\t0.50\tC-\n\n");
}

}  // namespace
}  // namespace marlowen
