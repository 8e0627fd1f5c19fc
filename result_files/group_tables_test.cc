/*
 * Checks the text of the group comparison's tables and summary against expected strings, then
 * sends the four CSV tables through their readers and back. Compared supplies two items, two
 * groups and their differences; ComparedWithCurves adds curves, display values and settings, so
 * that the whole set can be written. The function written turns that data into text, and readBack
 * fills one GroupTables from the text, table after table. The last two tests build on this pair:
 * one expects the same text after a second writing, the other damages one table at a time and
 * expects a message with the file and the reason.
 */
#include "result_files/group_tables.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// A multiple-choice item that favours the reference group clearly, and a
// scale item (no Mantel-Haenszel check) compared without a bootstrap.
struct Compared {
  testing::ItemRecords records;
  // The comma in the second name makes the CSV tables quote it. The sizes 60 and 70 are given
  // apart from groupOf, which starts with everybody in group 0, so the group sizes expected below
  // come from here and not from a count.
  GroupAssignment groups{{"boys", "girls, older"}, {60, 70}, std::vector<std::int32_t>(131, 0), {}};
  GroupComparison comparison;
  // Names and full labels as the labels table gives them, in UTF-8.
  ShownLabels labels{{"Q1", "Q2"}, {"Größe, in cm", "Q2"}, {{"A", "B"}, {"1", "2"}}};

  Compared() {
    records.addMultipleChoice("AB", 0);
    records.add('S', 0, "12", {0, 1});
    // Padded with spaces to eight characters. The summary gets no ShownLabels, takes its label
    // from the record and is expected to print a plain Q1.
    records.items[0].label = "Q1      ";
    records.items[1].label = "Q2      ";
    // The last of the 131 examinees is the one the summary reports as in no group.
    groups.groupOf[130] = GroupAssignment::noGroup;
    ItemDifference first;
    first.signedArea = -0.125;
    first.unsignedArea = 0.25;
    first.signedAreaError = 0.03125;
    first.unsignedAreaError = 0.0625;
    first.signedAreaP = 0.005;
    first.unsignedAreaP = 0.005;
    first.signedAreaClass = DifferenceClass::c;
    first.unsignedAreaClass = DifferenceClass::c;
    first.mantelHaenszel = MantelHaenszel{4.0, -3.257742, 0.5, DifferenceClass::c};
    first.logistic = LogisticDif{30.5, 0.000001, 0.25, 0.617075, 0.0415, DifferenceClass::b};
    // This row has no errors, probabilities or area classes, and the ordered check in place of the
    // two others. Its line in the items table therefore has fifteen empty cells in a row between
    // the unsigned area and mantel_chisq.
    ItemDifference second;
    second.item = 1;
    second.signedArea = 0.01;
    second.unsignedArea = 0.02;
    second.ordered = OrderedDifference{2.5, 0.113846, -0.1, -0.2, DifferenceClass::a};
    comparison.strata = 12;
    comparison.differences = {first, second};
    comparison.leftOut = {true, false};
    comparison.rounds = 2;
  }
};

TEST(GroupTables, ItemsFileHasOneRowPerItemAndFocalGroup) {
  const Compared c;
  // The 1 is the index of the reference group, "girls, older"; the focal group comes from each
  // difference.
  EXPECT_EQ(groupItemsCsv(c.labels, c.groups, 1, c.comparison),
            "item,item_name,item_label,focal_group,reference_group,focal_n,reference_n,signed_area,unsigned_area,"
            "signed_area_se,unsigned_area_se,signed_area_p,unsigned_area_p,area_class,mh_alpha,mh_delta,"
            "mh_delta_se,mh_class,lr_uniform_chisq,lr_uniform_p,lr_nonuniform_chisq,lr_nonuniform_p,lr_delta_r2,"
            "lr_class,mantel_chisq,mantel_p,smd,smd_effect,smd_class,left_out_of_matching\n"
            "1,Q1,\"Größe, in cm\",boys,\"girls, older\",60,70,-0.125000,0.250000,0.031250,0.062500,0.005000,0.005000,C-,4.000000,"
            "-3.257742,0.500000,C-,30.500000,0.000001,0.250000,0.617075,0.041500,B,,,,,,yes\n"
            "2,Q2,Q2,boys,\"girls, older\",60,70,0.010000,0.020000,,,,,,,,,,,,,,,,2.500000,0.113846,-0.100000,"
            "-0.200000,AA,\n");
}

// The area class carries the signed area's direction only when the signed
// area reaches it; reached by the unsigned area alone, the curves cross.
TEST(GroupTables, AreaClassTextSaysWhetherTheCurvesCross) {
  // The letter is the higher of the two classes. With -0.07, signed class b and unsigned class c
  // give C, which the signed area does not reach, so no sign follows; with -0.12 both are c and
  // the text is C-. Class A has no sign, whatever the area.
  const struct {
    double signedArea;
    DifferenceClass signedClass;
    DifferenceClass unsignedClass;
    const char* expected;
  } cases[] = {
      {0.02, DifferenceClass::a, DifferenceClass::a, "A"},
      {0.07, DifferenceClass::b, DifferenceClass::b, "B+"},
      {-0.07, DifferenceClass::b, DifferenceClass::c, "C"},
      {0.01, DifferenceClass::a, DifferenceClass::b, "B"},
      {-0.12, DifferenceClass::c, DifferenceClass::c, "C-"},
  };
  for (const auto& c : cases) {
    ItemDifference row;
    row.signedArea = c.signedArea;
    row.signedAreaClass = c.signedClass;
    row.unsignedAreaClass = c.unsignedClass;
    EXPECT_EQ(areaClassText(row), c.expected) << c.signedArea;
  }
  // Without classes, as after a comparison without a bootstrap, the cell is empty and not A.
  EXPECT_EQ(areaClassText(ItemDifference{}), "");
  // The ordered check doubles its letter, which keeps its classes apart from those of the areas;
  // the sign follows the same pattern.
  EXPECT_EQ(orderedClassText({3.0, 0.01, -0.3, -0.3, DifferenceClass::c}), "CC-");
  EXPECT_EQ(orderedClassText({3.0, 0.01, 0.2, 0.2, DifferenceClass::b}), "BB+");
}

TEST(GroupTables, CurvesFileHasOneRowPerItemGroupAndDisplayValue) {
  Compared c;
  CurveTable<float> first(2, 2);
  CurveTable<float> second(2, 2);
  const float values[] = {0.25f, 0.5f, 1.0f, 1.5f};
  for (int k = 0; k < 2; ++k) {
    // Each group has its own table, with a row for each item and a column for each display value.
    // The second group's values differ in sign or size from the first's, so a mix-up of groups,
    // items or columns would show in the text.
    first.row(0)[k] = values[k];
    first.row(1)[k] = values[k + 2];
    second.row(0)[k] = -values[k];
    // A float that is not exactly 0.1; the expected cell is still the short 0.1, without the
    // digits a conversion to double would bring out.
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
  CurveTable<int> first(4, 1);
  CurveTable<int> second(4, 1);
  for (std::size_t row = 0; row < 4; ++row) {
    // Option curves are whole thousandths, so 250 is printed as 0.25. The four rows are the
    // options of both items one after the other: row 2, with 500 here, is option 1 of the second
    // item.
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
  // Only the part before the rules is compared word for word here; the rules are checked against
  // groupRulesText, so that a change of their wording does not touch this test.
  EXPECT_EQ(text.substr(0, text.find("areas:")),
            "project: p.qv\nexaminees: 131 (1 in no group)\ngroups: \"boys\" 60, \"girls, older\" 70\n"
            "reference: \"girls, older\"\nstrata: 12 matching scores\n"
            "matching: total score without items 1 (2 comparisons, purification on)\n"
            "bootstrap: 200 replicates, seed 7\n");
  EXPECT_NE(text.find(groupRulesText()), std::string::npos);
  // Only item 1 is listed: item 2 has no area class, and its ordered check gives AA. The summary
  // rounds more than the items table does, so the delta of -3.257742 appears as -3.26.
  EXPECT_EQ(text.substr(text.find("flagged:")),
            "flagged: 1 of 2 item and focal group pairs\n"
            "item\titem_label\tfocal_group\tsigned_area\tunsigned_area\tsigned_area_p\tunsigned_area_p\t"
            "area_class\tmh_delta\tmh_delta_se\tmh_class\tlr_delta_r2\tlr_class\tsmd_effect\tsmd_class\n"
            "1\tQ1\tboys\t-0.1250\t0.2500\t0.005\t0.005\tC-\t-3.26\t0.50\tC-\t0.0415\tB\t\t\n\n");
}

// The comparison's four tables, as the batch writes them.
struct WrittenTables {
  std::string curves, settings, items, options;
};

WrittenTables written(const ProjectItems& items, const GroupTableSettings& scale, const GroupAssignment& groups,
                      const ComparisonSettings& settings, const GroupComparison& comparison, const ShownLabels& labels) {
  // The values are matched to the members by position, and all four are strings: a changed order
  // would compile and put a table under the wrong name.
  return {groupCurvesCsv(items, labels, groups, scale.grid, comparison),
          groupSettingsCsv(scale, groups, settings, comparison),
          groupItemsCsv(labels, groups, settings.reference, comparison),
          groupOptionsCsv(items, labels, groups, scale.grid, comparison)};
}

// Reads `tables` back in the order the readers ask for; the first refusal, or empty.
std::string readBack(const WrittenTables& tables, const ProjectItems& items, GroupTables& read) {
  // The braced list is evaluated from left to right before the loop starts. All four readers
  // therefore run, even when an early one refuses its table, and the loop only picks the first
  // message.
  for (const std::string& problem :
       {readGroupCurvesCsv(tables.curves, "X-groups-curves.csv", items, read),
        readGroupSettingsCsv(tables.settings, "X-groups-settings.csv", items, read),
        readGroupItemsCsv(tables.items, "X-groups-items.csv", items, read),
        readGroupOptionsCsv(tables.options, "X-groups-options.csv", items, read)}) {
    if (!problem.empty()) return problem;
  }
  return {};
}

// `c` with every group's curves over three display values.
struct ComparedWithCurves : Compared {
  // 0.1 has no exact binary form, so the grid also tests that a float survives the way through
  // text.
  GroupTableSettings scale{0.375f, {-2.5f, 0.1f, 2.5f}, false, false};
  ComparisonSettings settings{1, 200, 7, false, true};

  ComparedWithCurves() {
    for (int g = 0; g < 2; ++g) {
      // The references serve for this pass only, because the next emplace_back may move the
      // tables.
      CurveTable<float>& scores = comparison.expectedScores.emplace_back(2, 3);
      CurveTable<int>& curves = comparison.curves.emplace_back(4, 3);
      for (std::size_t k = 0; k < 3; ++k) {
        scores.row(0)[k] = 0.1f * static_cast<float>(k + g);
        // A third needs all the digits of a float, so a writer that shortened it too far would be
        // noticed when the table is read and written again.
        scores.row(1)[k] = 1.0f / 3.0f + static_cast<float>(g);
        for (std::size_t option = 0; option < 4; ++option) {
          curves.row(option)[k] = static_cast<int>(option * 250 + k * 7 + g);
        }
      }
    }
  }
};

TEST(GroupTables, ReadBackAndWrittenAgainTheyAreTheSame) {
  const struct {
    const char* name;
    std::function<void(ComparedWithCurves&)> change;
  } cases[] = {
      {"as the fixture", [](ComparedWithCurves&) {}},
      {"without a bootstrap",
       [](ComparedWithCurves& c) {
         ItemDifference& first = c.comparison.differences[0];
         first.signedAreaError = first.unsignedAreaError = first.signedAreaP = first.unsignedAreaP = std::nullopt;
         first.signedAreaClass = first.unsignedAreaClass = std::nullopt;
         // Goes with the errors, probabilities and area classes removed above: no replicates, no
         // bootstrap results.
         c.settings.replicates = 0;
       }},
      {"curves that cross, a favoured focal group",
       [](ComparedWithCurves& c) {
         ItemDifference& first = c.comparison.differences[0];
         first.signedAreaClass = DifferenceClass::a;
         first.unsignedAreaClass = DifferenceClass::b;
         first.mantelHaenszel = MantelHaenszel{0.5, 1.628871, 0.25, DifferenceClass::b};
         c.comparison.differences[1].ordered = OrderedDifference{9.5, 0.002, 0.4, 0.3, DifferenceClass::c};
       }},
      {"no checks but the areas, nothing left out, purification off, the other reference",
       [](ComparedWithCurves& c) {
         ItemDifference& first = c.comparison.differences[0];
         first.mantelHaenszel = std::nullopt;
         first.logistic = std::nullopt;
         c.comparison.differences[1].ordered = std::nullopt;
         c.comparison.leftOut = {false, false};
         c.comparison.rounds = 1;
         // The seed does not fit in 32 bits, so a reader that narrowed it would change the
         // settings table.
         c.settings = {0, 2, 123456789012345, true, false};
         c.scale.monotoneRightAnswer = c.scale.inputScores = true;
         // Group 0 is now the reference, so the focal group of each row has to become group 1.
         for (ItemDifference& row : c.comparison.differences) row.focal = 1;
       }},
  };
  for (const auto& c : cases) {
    // A new fixture for each case, so that one case's changes do not reach the next.
    ComparedWithCurves compared;
    c.change(compared);
    const ProjectItems items = compared.records.view();
    const WrittenTables first =
        written(items, compared.scale, compared.groups, compared.settings, compared.comparison, compared.labels);
    GroupTables read;
    ASSERT_EQ(readBack(first, items, read), "") << c.name;
    const WrittenTables again = written(items, read.scale, read.groups, read.settings, read.comparison, read.labels);
    // The texts are compared and not the structures, so the test asks only that nothing the tables
    // show is lost.
    EXPECT_EQ(again.curves, first.curves) << c.name;
    EXPECT_EQ(again.settings, first.settings) << c.name;
    EXPECT_EQ(again.items, first.items) << c.name;
    EXPECT_EQ(again.options, first.options) << c.name;
  }
}

TEST(GroupTables, TablesThatDoNotFitAreRefusedWithTheFileAndWhy) {
  const ComparedWithCurves c;
  const ProjectItems items = c.records.view();
  const WrittenTables tables = written(items, c.scale, c.groups, c.settings, c.comparison, c.labels);
  // Changes the first occurrence only. The text must contain `from`: otherwise find gives npos and
  // replace throws std::out_of_range.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const struct {
    std::function<void(WrittenTables&)> change;
    std::string problem;
  } cases[] = {
      {[&](WrittenTables& t) { t.items = replaced(t.items, "lr_class", "lr_klass"); },
       "X-groups-items.csv has no column \"lr_class\""},
      {[&](WrittenTables& t) { t.curves = replaced(t.curves, ",item_label,", ",label,"); },
       "X-groups-curves.csv has no column \"item_label\""},
      {[&](WrittenTables& t) { t.settings = replaced(t.settings, "seed,", "sowing,"); },
       "X-groups-settings.csv has no setting \"seed\""},
      {[&](WrittenTables& t) { t.settings = replaced(t.settings, "display_values,3", "display_values,51"); },
       "X-groups-settings.csv line 3 does not fit the project"},
      {[&](WrittenTables& t) { t.curves = t.curves.substr(0, t.curves.rfind("\n2,Q2") + 1); },
       "X-groups-curves.csv does not hold every item's curves"},
      {[&](WrittenTables& t) { t.items = replaced(t.items, "\n1,Q1,\"Größe, in cm\",boys", "\n1,Q1,\"Größe, in cm\",men"); },
       "X-groups-items.csv line 2 does not fit the project"},
      {[&](WrittenTables& t) { t.items = replaced(t.items, ",C-,4.000000", ",C+,4.000000"); },
       "X-groups-items.csv line 2 does not fit the project"},
      {[&](WrittenTables& t) { t.options = t.options.substr(0, t.options.rfind("\n2,Q2") + 1); },
       "X-groups-options.csv does not hold every option's curves"},
      {[&](WrittenTables& t) { t.options += t.options.substr(t.options.rfind("\n2,Q2") + 1); },
       "X-groups-options.csv line 26 does not fit the project"},
  };
  for (const auto& k : cases) {
    WrittenTables changed = tables;
    k.change(changed);
    GroupTables read;
    EXPECT_EQ(readBack(changed, items, read), k.problem);
  }
}

}  // namespace
}  // namespace marlowen
