/*
 * Checks the companion files by writing them into a temporary folder and reading them against a
 * project of two items with five options. One test sends labels through writer and reader and
 * expects them back unchanged. The other feeds hand-made tables and ids files to the readers and
 * compares the exact problem text, so a reworded message must be changed here too.
 */
#include "project/companion_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

// Two items: A B C, and 1 2.
struct TwoItems {
  std::vector<QVItems> items;
  std::vector<QVOptions> options;
  TwoItems() {
    items.resize(2);
    items[0].optionCount = 3;
    items[1].optionCount = 2;
    // The options of both items stand in one row, item after item; the counts 3 and 2 above split
    // the five codes into A B C and 1 2.
    for (char code : std::string("ABC12")) options.emplace_back().code = code;
  }
  ProjectItems view() const { return ProjectItems(items, options); }
};

// Labels with every character CSV must quote come back as they were.
TEST(CompanionFiles, LabelsTableReadsBackAsWritten) {
  const std::vector<ItemText> written = {
      {"Reason 16, \"too long\"", {{'A', "strongly agree", "1"}, {'B', "line\nbreak", "2"}, {'C', " blank ", "10"}}},
      {"q2", {{'1', "", "NA"}, {'2', "x", "99"}}},
  };
  testing::TempDir dir;
  {
    // The block closes the stream, so the whole table is in the file before the reader opens it.
    std::ofstream out(dir.file("t-labels.csv"), std::ios::binary);
    writeLabelsTable(out, written);
  }
  const TwoItems project;
  const LabelsTable read = readLabelsTable(dir.file("t-labels.csv"), project.view());
  ASSERT_EQ(read.status, CompanionStatus::read) << read.problem;
  ASSERT_EQ(read.items.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.items[i].label, written[i].label);
    for (std::size_t k = 0; k < written[i].options.size(); ++k) {
      EXPECT_EQ(read.items[i].options[k].code, written[i].options[k].code);
      EXPECT_EQ(read.items[i].options[k].label, written[i].options[k].label);
      EXPECT_EQ(read.items[i].options[k].value, written[i].options[k].value);
    }
  }
  EXPECT_EQ(readLabelsTable(dir.file("none.csv"), project.view()).status, CompanionStatus::absent);
}

// A table that does not describe the project is refused, never half used.
TEST(CompanionFiles, RefuseWhatDoesNotFitTheProject) {
  const std::string header = "item,item_label,code,option_label,value\n";
  const std::string rows = "1,a,A,,\n1,a,B,,\n1,a,C,,\n2,b,1,,\n2,b,2,,\n";
  struct Case {
    std::string text;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {header + rows, ""},
      {"", "is empty"},
      {"item,label\n" + rows, "does not begin with the header row item,item_label,code,option_label,value"},
      {header + rows.substr(0, rows.size() - 8), "has 4 option rows; the project has 5 options"},
      {header + "1,a,A,,\n1,a,C,,\n1,a,B,,\n2,b,1,,\n2,b,2,,\n", "line 3 does not describe option B of item 1"},
      {header + "1,a,A,,\n1,a,B,,\n2,a,C,,\n2,b,1,,\n2,b,2,,\n", "line 4 does not describe option C of item 1"},
      {header + "1,\"a,A,,\n", "ends inside a quoted field"},
  };
  const TwoItems project;
  testing::TempDir dir;
  for (const Case& c : cases) {
    testing::writeFile(dir.file("t-labels.csv"), c.text);
    const LabelsTable read = readLabelsTable(dir.file("t-labels.csv"), project.view());
    EXPECT_EQ(read.status, c.problem.empty() ? CompanionStatus::read : CompanionStatus::refused) << c.text;
    EXPECT_EQ(read.problem, c.problem) << c.text;
  }

  testing::writeFile(dir.file("t-ids.csv"), "id,name\n1,\"Smith, Ann\"\n2,Lee\n");
  const ExamineeIds ids = readExamineeIds(dir.file("t-ids.csv"), 2);
  ASSERT_EQ(ids.status, CompanionStatus::read);
  EXPECT_EQ(ids.header, "id,name");
  // The name keeps its quotes because rows are handed out as CSV fields, and its comma needs them.
  EXPECT_EQ(ids.rows, (std::vector<std::string>{"1,\"Smith, Ann\"", "2,Lee"}));
  EXPECT_EQ(readExamineeIds(dir.file("t-ids.csv"), 3).problem, "holds 2 examinees; the project has 3");
  // Two rows for two examinees pass the count, so the short first row is what gets refused.
  testing::writeFile(dir.file("t-ids.csv"), "id,name\n1\n2,Lee\n");
  EXPECT_EQ(readExamineeIds(dir.file("t-ids.csv"), 2).problem, "line 2 has 1 cell; the header row has 2");
}

}  // namespace
}  // namespace marlowen
