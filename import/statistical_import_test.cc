// Data files of statistics packages, made here through ReadStat's writer,
// imported whole: labels, value labels, missing values and ids.
#include "import/statistical_import.h"

#include <gtest/gtest.h>

#include <cmath>

#include "import/import_files.h"
#include "project/companion_files.h"
#include "project/project_file.h"
#include "tests/support/project_builder.h"
#include "tests/support/statistical_file.h"

namespace marlowen {
namespace {

using testing::StatisticalColumn;
using testing::StatisticalKind;

const double missing = std::nan("");

// Four examinees with a numeric id; two items whose names and labels are
// long, one with value labels and a declared missing 9, a 0-10 scale, and
// answers as strings.
std::vector<StatisticalColumn> questionnaire(StatisticalKind kind) {
  const bool spss = kind == StatisticalKind::spss;
  std::vector<std::pair<double, std::string>> agreement = {
      {1, "strongly disagree"}, {2, "disagree"}, {3, "agree"}, {4, "strongly agree"}};
  if (spss) agreement.emplace_back(9, "no answer");
  StatisticalColumn q1{"q1", "How much do you agree?", {1, 4, 9, 2}, {}, agreement, {}, {}};
  if (spss) q1.userMissing = {9};
  if (kind == StatisticalKind::stata) q1.taggedMissing = {9};
  if (kind == StatisticalKind::sas) q1.numbers[2] = missing;
  return {
      {"id", "", {1001, 1002, 1003, 1004}, {}, {}, {}, {}},
      {"reason_16", "Reason 16: the task was too long", {1, 2, 1, missing}, {}, {}, {}, {}},
      {"reason_17", "Reason 17: the task was too hard", {2, 1, 2, 1}, {}, {}, {}, {}},
      q1,
      {"q2", "", {0, 10, 7, 10}, {}, {}, {}, {}},
      {"opinion", "", {}, {"agree", "disagree", "", "agree"}, {}, {}, {}},
  };
}

// Imports `raw` in `dir` as base "new", the variable "id" identifying examinees.
ImportOutcome importIn(const testing::TempDir& dir, const std::string& raw, ImportProblems& problems) {
  ImportJob job;
  job.rawPath = dir.file(raw);
  job.base = dir.file("new");
  job.request.idColumns = {"id"};
  job.request.defaultType = 'S';
  return runImport(job, problems);
}

TEST(StatisticalImport, KeepsLabelsValueLabelsMissingValuesAndIds) {
  struct Case {
    StatisticalKind kind;
    const char* name;
  };
  // The names do not say what the files are: their content does.
  for (const Case& c : {Case{StatisticalKind::spss, "answers.sav"}, Case{StatisticalKind::stata, "answers.data"},
                        Case{StatisticalKind::sas, "answers.sas7bdat"}}) {
    testing::TempDir dir;
    ImportProblems problems;
    ASSERT_TRUE(testing::writeStatisticalFile(dir.file(c.name), c.kind, questionnaire(c.kind))) << c.name;
    const ImportOutcome outcome = importIn(dir, c.name, problems);
    ASSERT_TRUE(outcome.written) << c.name << problems.text() << outcome.failure;

    ProjectRecords records;
    ASSERT_TRUE(readProject(dir.file("new.qv"), ProjectAccess::readOnly, records).ok());
    std::vector<std::string> labels;
    for (const QVItems& item : records.items) labels.push_back(item.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"reason16", "reason17", "q1", "q2", "opinion"})) << c.name;
    // Items: 2 options, 2, 4 (the labelled values; 9 is missing), 3, 2.
    std::string codes, optionLabels;
    for (const QVOptions& option : records.options) {
      codes += option.code;
      optionLabels += option.label + "|";
    }
    const bool labelled = c.kind != StatisticalKind::sas;
    EXPECT_EQ(codes, labelled ? "1212123407AAB" : "121212407AAB") << c.name;
    if (labelled) {
      EXPECT_EQ(optionLabels, "1|2|1|2|strongl1|disagree|agree|strongl2|0|7|10|agree|disagree|") << c.name;
    }
    EXPECT_EQ(testing::readFile(dir.file("new.exo")), "1210A214AB12 7  12AA") << c.name;
    EXPECT_EQ(testing::readFile(dir.file("new-ids.csv")), "id\n1001\n1002\n1003\n1004\n") << c.name;
    const std::string table = testing::readFile(dir.file("new-labels.csv"));
    EXPECT_NE(table.find("1,Reason 16: the task was too long,1,1,1\n"), std::string::npos) << table;
    EXPECT_NE(table.find("4,q2,A,10,10\n"), std::string::npos) << table;
    EXPECT_NE(table.find("5,opinion,B,disagree,disagree\n"), std::string::npos) << table;
    if (labelled) {
      EXPECT_NE(table.find("3,How much do you agree?,4,strongly agree,4\n"), std::string::npos) << table;
    }
  }
}

// A group variable's values as they are, a missing one as no group, and the
// variable is no item.
TEST(StatisticalImport, KeepsTheGroupsInTheirOwnFile) {
  testing::TempDir dir;
  ASSERT_TRUE(testing::writeStatisticalFile(dir.file("answers.sav"), StatisticalKind::spss,
                                            questionnaire(StatisticalKind::spss)));
  ImportJob job;
  job.rawPath = dir.file("answers.sav");
  job.base = dir.file("new");
  job.request.groupColumn = "reason_16";
  job.request.defaultType = 'S';
  ImportProblems problems;
  ASSERT_TRUE(runImport(job, problems).written) << problems.text();
  EXPECT_EQ(testing::readFile(dir.file("new-groups.csv")), "examinee,group\n1,1\n2,2\n3,1\n4,\n");
  ProjectRecords records;
  ASSERT_TRUE(readProject(dir.file("new.qv"), ProjectAccess::readOnly, records).ok());
  EXPECT_EQ(records.items.size(), 5u);  // id is an item here; reason_16 is not

  job.request.groupColumn = "school";
  job.force = true;
  ImportProblems refused;
  EXPECT_FALSE(runImport(job, refused).written);
  EXPECT_NE(refused.text().find("the file has no variable \"school\" (named by --group-column)"), std::string::npos)
      << refused.text();
}

// A group variable with value labels: the labels name the groups, the values
// stand beside them; a Stata file gives its labels only behind the data.
TEST(StatisticalImport, NamesGroupsByTheirValueLabels) {
  for (const StatisticalKind kind : {StatisticalKind::spss, StatisticalKind::stata}) {
    testing::TempDir dir;
    ASSERT_TRUE(testing::writeStatisticalFile(dir.file("answers"), kind, questionnaire(kind)));
    ImportJob job;
    job.rawPath = dir.file("answers");
    job.base = dir.file("new");
    job.request.groupColumn = "q1";
    job.request.defaultType = 'S';
    ImportProblems problems;
    ASSERT_TRUE(runImport(job, problems).written) << problems.text();
    EXPECT_EQ(testing::readFile(dir.file("new-groups.csv")),
              "examinee,group,value\n1,strongly disagree,1\n2,strongly agree,4\n3,,\n4,disagree,2\n");
  }
}

// Problems name the file, the case as the line and the variable's number as
// the column; a file named as a data file that is not one, and a workbook,
// are refused before anything is read.
TEST(StatisticalImport, ProblemsNameTheCaseAndTheVariable) {
  testing::TempDir dir;
  ImportProblems problems;
  ASSERT_TRUE(testing::writeStatisticalFile(dir.file("answers.sav"), StatisticalKind::spss,
                                            questionnaire(StatisticalKind::spss)));
  testing::writeFile(dir.file("items.csv"), "label,codes\n,\n,\n,\n,0 7\n,\n");
  ImportJob job;
  job.rawPath = dir.file("answers.sav");
  job.base = dir.file("new");
  job.itemTablePath = dir.file("items.csv");
  job.request.idColumns = {"1"};  // the id variable by its number
  job.request.defaultType = 'S';
  EXPECT_FALSE(runImport(job, problems).written);
  ASSERT_FALSE(problems.kept().empty());
  EXPECT_EQ(problemLine(problems.kept().front()),
            dir.file("answers.sav") +
                ":2:5: item \"q2\": the answer \"10\" is not one of the item's codes \"07\" in the item table");

  testing::writeFile(dir.file("text.sav"), "q1,q2\n1,2\n2,1\n");
  testing::writeFile(dir.file("book.csv"), std::string("PK\x03\x04", 4) + "[Content_Types].xml");
  for (const auto& [name, expected] :
       {std::pair{"text.sav", "the name ends in .sav, but the file does not begin as such a data file does"},
        {"book.csv", "this is a spreadsheet workbook, not text: save the sheet as CSV (or use the SPSS file)"}}) {
    problems = ImportProblems();
    EXPECT_FALSE(importIn(dir, name, problems).written);
    EXPECT_EQ(problems.text(), dir.file(name) + ":1:1: " + expected + "\n");
  }
}

}  // namespace
}  // namespace marlowen
