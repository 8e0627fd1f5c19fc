// Whole imports through the files: what a new project reads back as, the
// fixed-width layout, every problem that stops an import, and what happens
// to files that are there already.
#include "import/import_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "import/answer_key.h"
#include "import/short_labels.h"
#include "project/project_file.h"
#include "project/score_file.h"
#include "tests/support/number_texts.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Sorted because a directory is listed in no fixed order. The tests compare the whole listing, so
// a temporary file left behind by an import fails them too.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test a folder of its own and one list of problems. The list gathers over all runs of
// a test, and an import stops early when it already holds errors, so a test that expects errors,
// or compares the text run by run, uses a fresh ImportProblems instead.
class Import : public ::testing::Test {
 protected:
  testing::TempDir dir;
  ImportProblems problems;

  // Only the paths are filled in; the rest keeps the request's defaults. By default an item is
  // multiple-choice and needs a key, so tests without a key set defaultType to 'S'.
  ImportJob job(const std::string& raw, const std::string& base = "new") {
    ImportJob job;
    job.rawPath = dir.file(raw);
    job.base = dir.file(base);
    return job;
  }
  // Reads through the project's own reader rather than comparing bytes. A failed read is recorded
  // but does not end the test, so the records may then be incomplete.
  ProjectRecords readBack(const std::string& base = "new") {
    ProjectRecords records;
    const ProjectRead read = readProject(dir.file(base + ".qv"), ProjectAccess::readOnly, records);
    EXPECT_TRUE(read.ok()) << static_cast<int>(read.problem);
    return records;
  }
  // The options of all items stand in one row, item after item, with nothing between them: "321",
  // "12" and "23" come out as 3211223. What belongs to which item follows from the option counts.
  static std::vector<char> codesOf(const ProjectRecords& records) {
    std::vector<char> codes;
    for (const QVOptions& option : records.options) codes.push_back(option.code);
    return codes;
  }
  // In the same order as codesOf, so that the two lists can be read side by side.
  static std::vector<float> weightsOf(const ProjectRecords& records) {
    std::vector<float> weights;
    for (const QVOptions& option : records.options) weights.push_back(option.weight);
    return weights;
  }
};

TEST_F(Import, CsvReadsBackThroughTheRecordReaders) {
  // A byte-order mark, CRLF, semicolons, quoted cells, omitted answers in
  // three forms, identification and score columns, and an item table that
  // makes two scale items, one of them reverse-keyed.
  testing::writeFile(dir.file("raw.csv"),
                     "\xEF\xBB\xBF"
                     "id;name;q1;q2;q3;s1;s2;total\r\n"
                     "1;\"Smith; Ann\";A;B;C;1;5;12\r\n"
                     "2;Jones;B;;D;2;4;7.5\r\n"
                     "3;\"Lee \"\"Jr\"\"\";C;NA;A;3;3;9\r\n"
                     "4;Kim;A;B;.;5;1;+3\r\n");
  // Without an item column the rows belong to the items by position. The two rows of commas leave
  // q1 and q2 as the data make them, the third relabels q3 and its options, and the last gives s2
  // its codes in reverse order.
  testing::writeFile(dir.file("items.csv"),
                     "label,type,codes,weights,option labels\n"
                     ",,,,\n"
                     ",,,,\n"
                     "question3,,,,wrong|right|wrong\n"
                     ",scale,,,\n"
                     ",S,54321,,\n");
  // The key has one place per item: A, B and C for the questions and a hyphen for each scale item,
  // which has no right answer. The blank in "ABC --" takes no place, or the key would be one code
  // too long for five items.
  ImportJob import = job("raw.csv");
  import.itemTablePath = dir.file("items.csv");
  import.request.idColumns = {"id", "name"};
  import.request.scoreColumn = "total";
  import.request.key = keyFromText("ABC --", "--key");
  import.request.title = "Title";
  import.request.subtitle = "Sub";
  const ImportOutcome outcome = runImport(import, problems);
  ASSERT_TRUE(outcome.written) << problems.text() << outcome.failure;
  EXPECT_EQ(problems.text(), "");
  // The import opens a groups file in any case, but without a group column it is not put in place,
  // so the listing has no new-groups.csv. The score file is there because a score column was
  // named.
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"items.csv", "new-ids.csv", "new-labels.csv", "new.abi",
                                                           "new.exo", "new.qv", "new.txt", "raw.csv"}));
  // The ids file is comma-separated whatever the raw file used. A cell with a semicolon therefore
  // needs no quotes any more, while one that holds quotes keeps them doubled.
  EXPECT_EQ(testing::readFile(dir.file("new-ids.csv")), "id,name\n1,Smith; Ann\n2,Jones\n3,\"Lee \"\"Jr\"\"\"\n4,Kim\n");
  // Only the first three items are compared. B of q3 is absent because nobody chose it: the
  // options are the answers found, here A, C and D.
  const std::string labelsStart =
      "item,item_label,code,option_label,value\n1,q1,A,A,A\n1,q1,B,B,B\n1,q1,C,C,C\n2,q2,B,B,B\n"
      "3,question3,A,wrong,A\n3,question3,C,right,C\n";
  EXPECT_EQ(testing::readFile(dir.file("new-labels.csv")).substr(0, labelsStart.size()), labelsStart);

  const ProjectRecords records = readBack();
  const QVScale& header = records.header;
  EXPECT_EQ(header.versionMajor, QVScale::requiredMajor);
  EXPECT_EQ(header.versionMinor, QVScale::requiredMinor);
  EXPECT_FALSE(header.resultsPresent);
  EXPECT_EQ(header.titleLine1, "Title");
  EXPECT_EQ(header.titleLine2, "Sub");
  EXPECT_EQ(header.subjectCount, 4);
  EXPECT_EQ(header.itemCount, 5);
  // The sum of the option counts below: 3 + 1 + 3 + 4 + 5. The empty cell, NA and the single dot
  // are omissions and add no option.
  EXPECT_EQ(header.optionTotal, 16);
  EXPECT_EQ(header.displayCount, 51);
  EXPECT_EQ(header.smoothing, 0.5f);
  EXPECT_EQ(header.dataFileBase, dir.file("new"));

  std::vector<std::string> labels;
  std::vector<char> types;
  std::vector<int> optionCounts, keys;
  for (const QVItems& item : records.items) {
    labels.push_back(item.label);
    types.push_back(item.itemType);
    optionCounts.push_back(item.optionCount);
    keys.push_back(item.keyOption);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"q1", "q2", "q3", "s1", "s2"}));
  EXPECT_EQ(types, (std::vector<char>{'M', 'M', 'M', 'S', 'S'}));
  EXPECT_EQ(optionCounts, (std::vector<int>{3, 1, 3, 4, 5}));
  // A key is the option's index within its item, from 0. C is the second of q3's options A, C and
  // D, hence 1; the scale items, without a key, hold 0.
  EXPECT_EQ(keys, (std::vector<int>{0, 0, 1, 0, 0}));
  // The codes of s1 skip 4, which no one answered, whereas s2 has its five codes in the order of
  // the table, from 5 down to 1.
  EXPECT_EQ(codesOf(records),
            (std::vector<char>{'A', 'B', 'C', 'B', 'A', 'C', 'D', '1', '2', '3', '5', '5', '4', '3', '2', '1'}));
  // A multiple-choice option weighs 1 if it is the key and 0 otherwise. Scale options are weighted
  // by position, not by code: the 5 of s1 is its fourth option and weighs 3, and s2 runs from code
  // 5 with weight 0 to code 1 with weight 4.
  EXPECT_EQ(weightsOf(records), (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 0, 1, 2, 3, 0, 1, 2, 3, 4}));
  std::vector<std::string> optionLabels;
  for (const QVOptions& option : records.options) optionLabels.push_back(option.label);
  // Three options of q1 and one of q2 come before, so q3 begins at index 4. Option 0 shows that an
  // item without option labels in the table uses the answers themselves.
  EXPECT_EQ(optionLabels[4], "wrong");
  EXPECT_EQ(optionLabels[5], "right");
  EXPECT_EQ(optionLabels[0], "A");

  // Five characters per examinee with no separator, an omitted answer as a blank. The records are
  // "ABC15", "B D24", "C A33" and "AB 51".
  EXPECT_EQ(testing::readFile(dir.file("new.exo")), "ABC15B D24C A33AB 51");
  EXPECT_EQ(testing::readFile(dir.file("new.txt")), dir.file("new.qv") + "\n");
  std::vector<float> scores(4);
  ASSERT_EQ(readScoreFile(dir.file("new.abi"), scores), ScoreFileResult::ok);
  // The last cell is "+3": a leading plus sign is part of a number.
  EXPECT_EQ(scores, (std::vector<float>{12.0f, 7.5f, 9.0f, 3.0f}));
}

TEST_F(Import, FixedWidthWithTwoLinesPerExamineeAndTheCountsInTheFirstLine) {
  // Two label characters, then the answers over two lines; '*' and a blank
  // mean omitted; an empty line between records is skipped.
  testing::writeFile(dir.file("raw.txt"),
                     "4 first second third fourth\r\n"
                     "01AB\r\n"
                     "CD\r\n"
                     "\r\n"
                     "02BA\r\n"
                     " D\r\n"
                     "03A*\r\n"
                     "DC");
  // Two label characters and four answers make six characters, spread over two lines: "01AB" and
  // "CD" are one record. The last line has no line feed and must still count.
  ImportJob import = job("raw.txt");
  import.request.layout = RawLayout::fixedWidth;
  import.request.countsInFirstLine = true;
  import.request.linesPerExaminee = 2;
  import.request.labelChars = 2;
  import.request.omitChars = "*";
  import.request.key = keyFromText("ABCD", "--key");
  const ImportOutcome outcome = runImport(import, problems);
  ASSERT_TRUE(outcome.written) << problems.text() << outcome.failure;
  EXPECT_EQ(problems.text(), "");

  const ProjectRecords records = readBack();
  EXPECT_EQ(records.header.subjectCount, 3);
  EXPECT_EQ(records.header.itemCount, 4);
  std::vector<std::string> labels;
  std::vector<int> keys;
  for (const QVItems& item : records.items) {
    labels.push_back(item.label);
    keys.push_back(item.keyOption);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  // The options of each item are sorted by code, so the key ABCD falls on the first option of A B,
  // the second of A B, the first of C D and the second of C D.
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(codesOf(records), (std::vector<char>{'A', 'B', 'A', 'B', 'C', 'D', 'C', 'D'}));
  EXPECT_EQ(weightsOf(records), (std::vector<float>{1, 0, 0, 1, 1, 0, 0, 1}));
  // The labels 01 to 03 are not carried over. The second record "BA D" and the third "A DC" show
  // that the blank and the asterisk both end up as a blank.
  EXPECT_EQ(testing::readFile(dir.file("new.exo")), "ABCDBA DA DC");
}

// A table with an item column describes the items it names, in its own
// order: the reverse key of A1 lands on A1 although A2's row comes first,
// the item left out keeps what the data make of it, and a label is the full
// label only, the data's name staying the item's.
TEST_F(Import, ItemTableRowsAreMatchedByName) {
  testing::writeFile(dir.file("raw.csv"), "id,A1,A2,A3\nx,1,2,3\ny,3,1,2\n");
  testing::writeFile(dir.file("items.csv"),
                     "item,label,codes\n"
                     "A2,Am indifferent to others,\n"
                     "A1,,321\n");
  // The table names only A1 and A2, which is allowed since its rows are matched by name. A table
  // without an item column must have a row for each item.
  ImportJob import = job("raw.csv");
  import.itemTablePath = dir.file("items.csv");
  import.request.idColumns = {"id"};
  import.request.defaultType = 'S';
  ASSERT_TRUE(runImport(import, problems).written) << problems.text();
  EXPECT_EQ(problems.text(), "");
  const ProjectRecords records = readBack();
  std::vector<std::string> labels;
  for (const QVItems& item : records.items) labels.push_back(item.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"A1", "A2", "A3"}));
  const std::vector<char> codes = codesOf(records);
  // A1 has the three given codes 321, although nobody answered 2. A2 has 12 and A3 has 23, the
  // answers found in the data.
  EXPECT_EQ(std::string(codes.begin(), codes.end()), "3211223");
  // The item table's label shows up here as the full label, while the project above keeps the name
  // A2. Items without such a label repeat their name.
  EXPECT_EQ(testing::readFile(dir.file("new-labels.csv")),
            "item,item_label,code,option_label,value\n"
            "1,A1,3,3,3\n1,A1,2,2,2\n1,A1,1,1,1\n"
            "2,Am indifferent to others,1,1,1\n2,Am indifferent to others,2,2,2\n"
            "3,A3,2,2,2\n3,A3,3,3,3\n");
}

// --items and --exclude choose the items; the columns left out are neither
// items nor ids, and one warning names them.
TEST_F(Import, ItemsAndExcludeChooseTheItems) {
  testing::writeFile(dir.file("raw.csv"), "id,q1,age,q2,sex\nx,1,57,2,f\ny,3,23,1,m\n");
  // `items` and `exclude` go into the request; the other three are what must come back: the item
  // labels, the whole answers file and the text of the one warning.
  struct Case {
    std::vector<std::string> items, exclude;
    std::vector<std::string> labels;
    std::string answers;
    std::string warning;
  };
  // The first case asks for q2 before q1, yet the items stay in the order of the columns, so the
  // answers are 12 and 31. In the last one age is both chosen and excluded, and the exclusion
  // wins, which leaves q1 with answers 1 and 3.
  const Case cases[] = {
      {{"q2", "q1"}, {}, {"q1", "q2"}, "1231", "2 columns are left out, neither items nor ids (--items, --exclude): age, sex"},
      {{}, {"age"}, {"q1", "q2", "sex"}, "12f31m", "1 column is left out, neither items nor ids (--items, --exclude): age"},
      {{"q1", "age"}, {"age"}, {"q1"}, "13", "3 columns are left out, neither items nor ids (--items, --exclude): age, q2, sex"},
  };
  for (const Case& c : cases) {
    // The cases share one folder and one base, so from the second case on the files exist and
    // `force` is needed.
    ImportJob import = job("raw.csv");
    import.force = true;
    import.request.idColumns = {"id"};
    import.request.defaultType = 'S';
    import.request.chosenItems = c.items;
    import.request.excludedItems = c.exclude;
    // A new list for each case: warnings gather in the fixture's own list, and the exact
    // comparison below would then see those of earlier cases.
    ImportProblems found;
    ASSERT_TRUE(runImport(import, found).written) << found.text();
    EXPECT_EQ(found.text(), dir.file("raw.csv") + ":1:1: warning: " + c.warning + "\n");
    std::vector<std::string> labels;
    // The records live until the loop ends because the loop binds directly to a member of the
    // returned object. A function that returned a reference to the items would not keep them
    // alive.
    for (const QVItems& item : readBack().items) labels.push_back(item.label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(testing::readFile(dir.file("new.exo")), c.answers);
    EXPECT_EQ(testing::readFile(dir.file("new-ids.csv")), "id\nx\ny\n");
  }
}

// Answers of any text: codes of one character stay, longer answers get
// letters; the options are ordered by number where all answers are numbers,
// otherwise by text, or as the item table gives them.
TEST_F(Import, AnswersOfAnyTextAreCodedAndRecorded) {
  struct Case {
    const char* what;
    std::string table;  // item table; empty: none
    std::string omit;   // --omit; empty: the default
    std::string codes;  // of the options, in option order
    std::string answers;
    std::string labels;  // the labels table behind its header
  };
  // The scale item has the answers 10, 0, 9 and 10, of which 10 is too long for a code. The other
  // item has a long text twice, NA, which is omitted by default, and 99.
  const std::string raw =
      "id,scale,answer\n"
      "1,10,strongly agree\n"
      "2,0,NA\n"
      "3,9,99\n"
      "4,10,strongly agree\n";
  // In the first case 0 and 9 stay and 10 becomes A, placed last because 10 is the largest number.
  // The second item is not all numbers, so 99 comes before the text and they become A and B.
  // Examinee 2 gives "0 " since NA is omitted. In the third case the table puts 10 first, but it
  // still becomes A, so the answers file is the same.
  const std::vector<Case> cases = {
      {"by number and by text", "", "", "09AAB", "AB0 9AAB",
       "1,scale,0,0,0\n1,scale,9,9,9\n1,scale,A,10,10\n2,answer,A,99,99\n2,answer,B,strongly agree,strongly agree\n"},
      {"--omit takes longer texts", "", "NA,99", "09AA", "AA0 9 AA",
       "1,scale,0,0,0\n1,scale,9,9,9\n1,scale,A,10,10\n2,answer,A,strongly agree,strongly agree\n"},
      {"in the item table's order", "codes,option labels\n10 9 0,top|high|low\n,\n", "", "A90AB", "AB0 9AAB",
       "1,scale,A,top,10\n1,scale,9,high,9\n1,scale,0,low,0\n2,answer,A,99,99\n"
       "2,answer,B,strongly agree,strongly agree\n"},
  };
  for (const Case& c : cases) {
    testing::TempDir here;
    testing::writeFile(here.file("raw.csv"), raw);
    ImportJob import;
    import.rawPath = here.file("raw.csv");
    import.base = here.file("new");
    import.request.idColumns = {"id"};
    import.request.defaultType = 'S';
    // The case's text only switches this list on and is not parsed. A case with other texts to
    // omit needs a change here as well.
    if (!c.omit.empty()) import.request.omitCells = {"NA", "99"};
    if (!c.table.empty()) {
      testing::writeFile(here.file("items.csv"), c.table);
      import.itemTablePath = here.file("items.csv");
    }
    ImportProblems found;
    ASSERT_TRUE(runImport(import, found).written) << c.what << found.text();
    ProjectRecords records;
    ASSERT_TRUE(readProject(here.file("new.qv"), ProjectAccess::readOnly, records).ok());
    const std::vector<char> codes = codesOf(records);
    EXPECT_EQ(std::string(codes.begin(), codes.end()), c.codes) << c.what;
    EXPECT_EQ(testing::readFile(here.file("new.exo")), c.answers) << c.what;
    // The value column holds the answer as it stood in the raw file, which is how a letter code
    // such as A can be traced back to 10.
    EXPECT_EQ(testing::readFile(here.file("new-labels.csv")), "item,item_label,code,option_label,value\n" + c.labels)
        << c.what;
  }
}

// CSV files as spreadsheets and R write them: the ids found, the labels
// read, and what is said.
TEST(ImportCsv, TakesFilesAsPeopleWriteThem) {
  // An empty `labels` means that the import must fail, so the ids and the labels are then not
  // looked at. A warning in `problems` goes together with a written project.
  struct Case {
    const char* what;
    std::string raw;
    std::vector<std::string> idColumns;
    std::string problems;  // behind the folder
    std::string ids;       // the ids file; empty: none
    std::string labels;    // the item labels, joined by |
  };
  // An empty first header cell is taken as row names and yields an ids file headed "row". An empty
  // cell further on is a column named by its number, here 2, which is an item unless it is asked
  // for as an id. The wrong id column must give a single message, with no further complaint about
  // the other columns.
  const std::vector<Case> cases = {
      {"R's row names are the ids", "\"\",\"q1\",\"q2\"\n\"1\",\"A\",\"B\"\n\"2\",\"B\",\"A\"\n", {}, "", "row\n1\n2\n",
       "q1|q2"},
      {"an empty header cell named by its number", "q1,,q2\nA,s7,B\nB,s8,A\n", {"2"}, "", "2\ns7\ns8\n", "q1|q2"},
      {"an empty header cell is an item otherwise", "q1,,q2\nA,1,B\nB,2,A\n", {}, "", "", "q1|2|q2"},
      {"sep= names the delimiter", "sep=;\nq1;q2\nA;B\nB;A\n", {}, "", "", "q1|q2"},
      {"a wrong id column says so once", ",age,q1\n1,17,A\n2,18,B\n", {"Item1"},
       "raw.csv:1:1: the header row has no column \"Item1\" (named by --id-columns)\n", "", ""},
      {"codes that differ only in case", "q1,q2\na,B\nA,B\n", {},
       "raw.csv:1:1: warning: item \"q1\": the answers 'A' and 'a' differ only in case; they are two options\n", "",
       "q1|q2"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::writeFile(dir.file("raw.csv"), c.raw);
    ImportJob import;
    import.rawPath = dir.file("raw.csv");
    import.base = dir.file("new");
    import.request.idColumns = c.idColumns;
    import.request.defaultType = 'S';
    ImportProblems problems;
    const ImportOutcome outcome = runImport(import, problems);
    std::string text = problems.text();
    // The folder differs from run to run, so it is cut out wherever it occurs, until no more is
    // found.
    for (std::size_t at; (at = text.find(dir.path().string() + "/")) != std::string::npos;) {
      text.erase(at, dir.path().string().size() + 1);
    }
    EXPECT_EQ(text, c.problems) << c.what;
    EXPECT_EQ(outcome.written, c.labels != "") << c.what;
    if (!outcome.written) continue;
    // Checked both ways: an import that finds no ids must not leave an empty ids file.
    EXPECT_EQ(fs::exists(dir.file("new-ids.csv")), !c.ids.empty()) << c.what;
    if (!c.ids.empty()) {
      EXPECT_EQ(testing::readFile(dir.file("new-ids.csv")), c.ids) << c.what;
    }
    ProjectRecords records;
    ASSERT_TRUE(readProject(dir.file("new.qv"), ProjectAccess::readOnly, records).ok());
    std::string labels;
    for (const QVItems& item : records.items) labels += (labels.empty() ? "" : "|") + item.label;
    EXPECT_EQ(labels, c.labels) << c.what;
  }
}

// The group column goes to the groups file, whichever way a line is read
// (plain, quoted, with blanks around a cell), an empty cell as no group; a
// later import without one leaves no groups file behind, and a group column
// the header lacks is refused.
TEST(ImportCsv, KeepsTheGroupsInTheirOwnFile) {
  testing::TempDir dir;
  // One record for each way a line can look: plain, with a quoted cell that holds the delimiter,
  // with an empty group, and with blanks around the group.
  testing::writeFile(dir.file("raw.csv"),
                     "id,school,q1,q2\n1,north,A,B\n2,\"south, east\",B,A\n3,,A,A\n4, west ,B,B\n");
  ImportJob import;
  import.rawPath = dir.file("raw.csv");
  import.base = dir.file("new");
  import.request.idColumns = {"id"};
  import.request.groupColumn = "school";
  import.request.defaultType = 'S';
  ImportProblems problems;
  ASSERT_TRUE(runImport(import, problems).written) << problems.text();
  // The blanks around the last group are gone, and the group with a comma is quoted again. The
  // third examinee keeps a row with an empty cell, so that the rows still match the examinees.
  EXPECT_EQ(testing::readFile(dir.file("new-groups.csv")),
            "examinee,group\n1,north\n2,\"south, east\"\n3,\n4,west\n");
  EXPECT_EQ(testing::readFile(dir.file("new-ids.csv")), "id\n1\n2\n3\n4\n");
  ProjectRecords records;
  ASSERT_TRUE(readProject(dir.file("new.qv"), ProjectAccess::readOnly, records).ok());
  // Of the four columns only q1 and q2 are items: the group column is taken out as the id column
  // is.
  EXPECT_EQ(records.items.size(), 2u);

  import.force = true;
  import.request.groupColumn = "class";
  // This run stops while reading, before any file is put in place. The groups file of the first
  // import is therefore still there for the next step to remove.
  ImportProblems refused;
  EXPECT_FALSE(runImport(import, refused).written);
  EXPECT_EQ(refused.text(), dir.file("raw.csv") + ":1:1: the header row has no column \"class\" (named by --group-column)\n");

  import.request.groupColumn.clear();
  // With no group column the old file would describe other examinees, so the import removes it in
  // the same step that puts the new files in place.
  ImportProblems none;
  ASSERT_TRUE(runImport(import, none).written) << none.text();
  EXPECT_FALSE(fs::exists(dir.file("new-groups.csv")));
}

// Every problem that stops an import, where it is reported, and that then
// nothing is written.
TEST(ImportProblem, EveryProblemIsReportedWhereItIsAndNothingIsWritten) {
  using Dir = const testing::TempDir&;
  // The function runs after the paths are set and may change them or write more files. Only the
  // first problem is compared, so a case may lead to further ones.
  struct Case {
    const char* what;
    std::string raw;                               // the raw file's text, as raw.csv or raw.txt
    std::function<void(ImportJob&, Dir)> options;  // besides the file names
    std::string expected;                          // the first problem, behind the folder
  };
  // Changes nothing, so the items stay multiple-choice without a key, which is itself one of the
  // cases.
  auto csv = [](ImportJob&, Dir) {};
  // The key is captured by value, because the returned function runs long after the parameter is
  // gone.
  auto keyed = [](std::string key) {
    return [key](ImportJob& job, Dir) { job.request.key = keyFromText(key, "--key"); };
  };
  // Switches to the same text under the name raw.txt by replacing the last three characters, so
  // the raw path must still end in "csv" when this runs.
  auto fixed = [](int items) {
    return [items](ImportJob& job, Dir) {
      job.rawPath = job.rawPath.substr(0, job.rawPath.size() - 3) + "txt";
      job.request.layout = RawLayout::fixedWidth;
      job.request.itemCount = items;
      job.request.defaultType = 'S';
    };
  };
  // Makes the items scale items, or the lack of a key could be reported in place of the problem a
  // case is about.
  auto scale = [](ImportJob& job, Dir) { job.request.defaultType = 'S'; };
  // Writes the table into the case's own folder at the time the case runs, since no folder exists
  // yet when the cases are listed.
  auto table = [](std::string text) {
    return [text](ImportJob& job, Dir dir) {
      testing::writeFile(dir.file("items.csv"), text);
      job.itemTablePath = dir.file("items.csv");
      job.request.defaultType = 'S';
    };
  };
  std::string twentyOne = "q1,q2\n";
  for (char code = 'A'; code <= 'U'; ++code) twentyOne += std::string(1, code) + ",x\n";

  const std::vector<Case> cases = {
      {"CSV record of the wrong length", "q1,q2\nA,B\nA\nB,A,A\n", scale,
       "raw.csv:3:2: this record has 1 cell; the header row has 2"},
      {"fixed-width record of the wrong length", "ABC\nAB\n", fixed(3),
       "raw.txt:2:3: the record of examinee 2 has 2 characters; 0 label characters and 3 answers make 3"},
      {"a key too short", "q1,q2,q3\nA,B,C\nB,A,C\n", keyed("AB"), "--key:1:3: the key has 2 codes for 3 items"},
      {"a key too long", "q1,q2\nA,B\nB,A\n", keyed("A B C"), "--key:1:5: the key has 3 codes for 2 items"},
      {"a key code that is no option", "q1,q2\nA,B\nB,A\n", keyed("AC"),
       "--key:1:2: key code 'C' of item \"q2\" is not among its options 'A' 'B' (the answers found in the data)"},
      {"more than 20 options", twentyOne, scale,
       "raw.csv:22:1: item \"q1\" has more than 20 different answers; the 21st is 'U' (a column that identifies "
       "examinees goes in --id-columns q1, one that is no item in --exclude)"},
      {"one examinee", "q1,q2\nA,B\n", scale, "raw.csv:3:1: the data hold 1 examinee; an analysis needs at least 2"},
      {"no examinee", "q1,q2\n", scale, "raw.csv:2:1: the data hold 0 examinees; an analysis needs at least 2"},
      {"no items", "id\n1\n2\n", [](ImportJob& job, Dir) { job.request.idColumns = {"id"}; },
       "raw.csv:1:1: no items: every column of the header row identifies examinees or holds scores"},
      {"no items in the first line", "0\nAB\n",
       [&](ImportJob& job, Dir dir) {
         // The item count of 1 given here has no effect, since the first line's count takes its
         // place; the call is for the layout and the scale type.
         fixed(1)(job, dir);
         job.request.countsInFirstLine = true;
       },
       "raw.txt:1:1: no items"},
      {"more items than an import takes", "100001\nAB\n",
       [&](ImportJob& job, Dir dir) {
         // The count is one above the limit, and it is refused before the record "AB", which would
         // not fit it, is read.
         fixed(1)(job, dir);
         job.request.countsInFirstLine = true;
       },
       "raw.txt:1:1: 100001 items; an import takes at most 100000"},
      {"an old Excel workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), scale,
       "raw.csv:1:1: this is a spreadsheet workbook, not text: save the sheet as CSV (or use the SPSS file)"},
      {"an empty file", "", scale, "raw.csv:1:1: the file is empty; it must begin with a header row of item labels"},
      {"an unreadable file", "q1\nA\nB\n", [](ImportJob& job, Dir) { job.rawPath += ".missing"; },
       "raw.csv.missing:1:1: the file cannot be opened: No such file or directory"},
      {"a folder", "q1\nA\nB\n",
       [](ImportJob& job, Dir dir) {
         // A folder can be opened as a file on some systems and fail only on reading, so the
         // import asks for folders first. This case holds that message in place.
         fs::create_directory(dir.file("answers"));
         job.rawPath = dir.file("answers");
       },
       "answers:1:1: this is a folder, not a file"},
      {"a multiple-choice item without a key", "q1,q2\nA,B\nB,A\n", csv,
       "raw.csv:1:1: item \"q1\" is multiple-choice and has no key (nor has 1 more item): give --key, --key-file "
       "or a key column in the item table, or --type scale (a column that identifies examinees goes in --id-columns, "
       "one that is no item in --exclude)"},
      {"a control character", "q1,q2\nA,\x01\nB,A\n", scale,
       "raw.csv:2:3: item \"q2\": the answer \\x01 is a control character"},
      {"a quote never closed", "q1,q2\nA,B\n\"B,A\nA,B\n", scale,
       "raw.csv:3:1: the quote that opens this cell is never closed"},
      {"a missing identification column", "q1,q2\nA,B\nB,A\n",
       [](ImportJob& job, Dir) {
         job.request.defaultType = 'S';
         job.request.idColumns = {"student"};
       },
       "raw.csv:1:1: the header row has no column \"student\" (named by --id-columns)"},
      {"a score that is no number", "q1,q2,sum\nA,B,1\nB,A,one\n",
       [](ImportJob& job, Dir) {
         // The score cell stands in column 5 of "B,A,one", and the message names the examinee, 2,
         // besides the line, 3.
         job.request.defaultType = 'S';
         job.request.scoreColumn = "sum";
       },
       "raw.csv:3:5: the score \"one\" of examinee 2 is not a number"},
      {"a record far too long", "ABCD\nEFGH\nIJKL\n",
       [&](ImportJob& job, Dir dir) {
         fixed(2)(job, dir);
         job.request.linesPerExaminee = 1'000'000'000;
       },
       "raw.txt:4:1: the file ends inside the record of examinee 1: 3 of its 1000000000 lines are there"},
      {"a record cut short by the end of the file", "AB\nCD\nAB\n",
       [&](ImportJob& job, Dir dir) {
         // "AB" and "CD" make the first record of four answers, and the last "AB" has no second
         // line. The place is the line behind the last one read.
         fixed(4)(job, dir);
         job.request.linesPerExaminee = 2;
       },
       "raw.txt:4:1: the file ends inside the record of examinee 2: 1 of its 2 lines is there"},
      {"no item count in the first line", "four a b c d\nABCD\n",
       [&](ImportJob& job, Dir dir) {
         fixed(1)(job, dir);
         job.request.countsInFirstLine = true;
       },
       "raw.txt:1:1: the first line must begin with the number of items (or give --items instead of "
       "--counts-in-first-line)"},
      {"a key file too short", "q1,q2,q3\nA,B,C\nB,A,C\n",
       [](ImportJob& job, Dir dir) {
         testing::writeFile(dir.file("key.txt"), "A\nB\n");
         job.keyFilePath = dir.file("key.txt");
       },
       "key.txt:2:2: the key has 2 codes for 3 items"},
      {"an item table with a row too few", "q1,q2\nA,B\nB,A\n", table("type\nscale\n"),
       "items.csv:3:1: the item table describes 1 item; the raw data hold 2"},
      {"an item table with an unknown column", "q1,q2\nA,B\nB,A\n", table("type,colour\nscale,red\nscale,blue\n"),
       "items.csv:1:6: unknown column \"colour\"; the columns are item, label, type, key, codes, weights, option "
       "labels"},
      {"an item table naming no item of the data", "id,q1,q2\n1,A,B\n2,B,A\n",
       [&](ImportJob& job, Dir dir) {
         // Builds on the table helper, which also sets the scale type. The column "id" exists in
         // the raw data, but as an id column it is no item, so the table may not name it.
         table("type,item\nscale,q2\nscale,id\n")(job, dir);
         job.request.idColumns = {"id"};
       },
       "items.csv:3:7: the item table names \"id\", which is no item of the raw data"},
      {"--items naming no column", "q1,q2\nA,B\nB,A\n",
       [](ImportJob& job, Dir) {
         job.request.defaultType = 'S';
         job.request.chosenItems = {"q1", "q3"};
       },
       "raw.csv:1:1: the raw data have no column \"q3\" (named by --items)"},
      {"an item table naming an item twice", "q1,q2\nA,B\nB,A\n", table("item,type\nq2,scale\nq1,scale\nq2,mc\n"),
       "items.csv:4:1: the item table describes item \"q2\" twice (first on line 2)"},
      {"an item table row without a name", "q1,q2\nA,B\nB,A\n", table("item,type\nq2,scale\n,scale\n"),
       "items.csv:3:1: this row names no item; a table with an item column names the item of every row"},
      {"an answer that is none of the given codes", "q1,q2\nA,B\nB,E\n", table("codes\nAB\nABCD\n"),
       "raw.csv:3:3: item \"q2\": the answer 'E' is not one of the item's codes \"ABCD\" in the item table"},
      {"more weights than codes", "q1,q2\nA,B\nB,A\n", table("weights\n0 1\n0 1 2\n"),
       "items.csv:3:1: the item table gives 3 weights for the 2 options 'A' 'B' of item \"q2\""},
      {"a weight that is no number", "q1,q2\nA,B\nB,A\n", table("weights\n0 1\n0 x\n"),
       "items.csv:3:1: the weight \"x\" is not a number"},
      {"a code twice", "q1,q2\nA,B\nB,A\n", table("codes\nAB\nABA\n"),
       "items.csv:3:1: the codes \"ABA\" hold 'A' twice"},
      {"an item without any answer", "q1,q2\nA,\nB,NA\n", scale,
       "raw.csv:1:4: item \"q2\" has no answer in the data; give its codes in the item table"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    // The text is written under both names because the case decides which one is read.
    testing::writeFile(dir.file("raw.csv"), c.raw);
    testing::writeFile(dir.file("raw.txt"), c.raw);
    ImportJob import;
    import.rawPath = dir.file("raw.csv");
    import.base = dir.file("new");
    c.options(import, dir);
    // Taken after the case's own function, which may have added a key file, a table or a folder;
    // otherwise these would count as written by the import.
    const std::vector<std::string> before = filesIn(dir.path());
    ImportProblems problems;
    const ImportOutcome outcome = runImport(import, problems);
    EXPECT_FALSE(outcome.written) << c.what;
    // Ends the test here if nothing was reported, since front() needs at least one problem.
    ASSERT_FALSE(problems.kept().empty()) << c.what;
    const std::string first = problemLine(problems.kept().front());
    const std::string folder = dir.path().string() + "/";
    // Problems of a key given as text begin with --key and have no folder to cut off.
    EXPECT_EQ(first.starts_with(folder) ? first.substr(folder.size()) : first, c.expected) << c.what;
    // The same listing as before shows that neither a project file nor a temporary one was left.
    EXPECT_EQ(filesIn(dir.path()), before) << c.what;
  }
}

// The shared number texts in each imported text that holds a number: a
// score cell (quoted, so that a comma stays in the cell), a weight of the
// item table and the item count of a fixed-width first line. Weights and the
// first line are lists separated by blanks, so texts with a blank, or
// none, are a list's business there and left out.
TEST(ImportNumbers, SharedNumberTexts) {
  // Each text goes through up to four imports: as a score, as an answer, as a weight and as an
  // item count. The places must agree on what a number is, which is why they share one list of
  // texts.
  for (const testing::NumberTextCase& c : testing::numberTextCases()) {
    const std::string shown = '"' + c.text + '"';
    testing::TempDir dir;
    ImportJob job;
    job.base = dir.file("new");
    job.request.defaultType = 'S';
    job.request.scoreColumn = "sum";
    job.rawPath = dir.file("raw.csv");
    // The first examinee's score is a plain 1, so the outcome depends on the tested text alone.
    testing::writeFile(job.rawPath, "q1,sum\nA,1\nB,\"" + c.text + "\"\n");
    ImportProblems problems;
    // A text with a decimal value must import, and one without must stop the import with the
    // message that fits it: too large, or no number at all.
    const bool score = c.decimal.has_value();
    ASSERT_EQ(runImport(job, problems).written, score) << shown << problems.text();
    if (score) {
      std::vector<float> scores(2);
      ASSERT_EQ(readScoreFile(dir.file("new.abi"), scores), ScoreFileResult::ok) << shown;
      EXPECT_EQ(scores[1], static_cast<float>(*c.decimal)) << shown;
    } else {
      EXPECT_NE(problems.text().find(c.tooLarge ? "is out of range" : "is not a number"), std::string::npos)
          << problems.text();
    }
    // This leaves out the rest of the round, the answer check included, and not just the two
    // lists.
    if (c.text.empty() || c.text.find(' ') != std::string::npos) continue;

    // Answers are put in the order of their values only when every answer is
    // a number; otherwise in the order of their texts.
    ImportJob answers;
    answers.base = dir.file("answers");
    answers.request.defaultType = 'S';
    answers.rawPath = dir.file("answers.csv");
    // Imports whatever the text is, since an answer need not be a number. Only the order of the
    // two options tells how it was read.
    testing::writeFile(answers.rawPath, "q1\n\"" + c.text + "\"\n-100\n");
    ImportProblems answerProblems;
    ASSERT_TRUE(runImport(answers, answerProblems).written) << shown << answerProblems.text();
    const std::string labels = testing::readFile(dir.file("answers-labels.csv"));
    // Takes the value of the first option: the first line feed ends the header, the second ends
    // the first row, and the last comma before that one stands in front of the value.
    const std::string firstValue = labels.substr(labels.find_last_of(',', labels.find('\n', labels.find('\n') + 1)) + 1);
    // If both answers are numbers, the smaller comes first, which is -100 as long as no shared
    // number lies below it. If not, the texts are compared byte by byte, so one that begins with
    // '+' comes before "-100".
    const std::string expectedFirst = score ? "-100" : std::min<std::string>("-100", c.text);
    EXPECT_EQ(firstValue.substr(0, firstValue.find('\n')), expectedFirst) << shown;

    // The same job goes on with another raw file that has no "sum" column. An accepted score has
    // already written the project files, hence `force`.
    job.request.scoreColumn.clear();
    job.force = true;
    job.itemTablePath = dir.file("items.csv");
    // The item has the options A and B, so the cell must hold two weights: 0 for A and the tested
    // text for B. The quotes keep a comma inside the cell.
    testing::writeFile(job.itemTablePath, "weights\n\"0 " + c.text + "\"\n");
    testing::writeFile(job.rawPath, "q1\nA\nB\n");
    ImportProblems weightProblems;
    ASSERT_EQ(runImport(job, weightProblems).written, score) << shown << weightProblems.text();
    if (score) {
      ProjectRecords records;
      ASSERT_TRUE(readProject(dir.file("new.qv"), ProjectAccess::readOnly, records).ok());
      // The second option, B, carries the tested weight. It is compared as a float, the form in
      // which a project stores it.
      EXPECT_EQ(records.options.at(1).weight, static_cast<float>(*c.decimal)) << shown;
    }

    // The table has to go, since its weights were made for the item of the previous step.
    job.itemTablePath.clear();
    job.rawPath = dir.file("raw.txt");
    job.request.layout = RawLayout::fixedWidth;
    job.request.countsInFirstLine = true;
    testing::writeFile(job.rawPath, c.text + "\nAB\nBA\n");
    ImportProblems countProblems;
    // The outcome is ignored: a count that is read well but does not fit the records "AB" and "BA"
    // fails later for another reason. Only the message about the first line matters.
    runImport(job, countProblems);
    // A negative whole number is refused with the same message as a text. A count of 0 passes this
    // check and is refused afterwards as no items.
    const bool counted = c.integer && *c.integer >= 0;
    EXPECT_EQ(countProblems.text().find("the first line must begin with the number of items") == std::string::npos,
              counted)
        << shown << countProblems.text();
  }
}

TEST_F(Import, ExistingFilesAreReplacedOnlyWithForce) {
  // Only two of the files an import writes are there, so the refusal must name just these, in the
  // order project, list.
  testing::writeFile(dir.file("raw.csv"), "q1,q2\nA,B\nB,A\n");
  testing::writeFile(dir.file("new.qv"), "old project");
  testing::writeFile(dir.file("new.txt"), "old list");
  ImportJob import = job("raw.csv");
  import.request.defaultType = 'S';

  ImportOutcome outcome = runImport(import, problems);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.failure,
            dir.file("new.qv") + ", " + dir.file("new.txt") + " already exist; give --force to replace them");
  EXPECT_EQ(testing::readFile(dir.file("new.qv")), "old project");
  // The refusal comes before the import opens its new files, so nothing is left beside the old
  // ones.
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"new.qv", "new.txt", "raw.csv"}));

  import.force = true;
  // The fixture's problems can be used again because the refusal went to outcome.failure and not
  // into that list.
  outcome = runImport(import, problems);
  ASSERT_TRUE(outcome.written) << outcome.failure;
  // The files are listed in the order they were put in place: answers and labels first, then the
  // project, then the list that names it. A project in place thus has its companion files already.
  EXPECT_EQ(outcome.files, (std::vector<std::string>{dir.file("new.exo"), dir.file("new-labels.csv"),
                                                     dir.file("new.qv"), dir.file("new.txt")}));
  EXPECT_EQ(readBack().header.subjectCount, 2);
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::string>{"new-labels.csv", "new.exo", "new.qv", "new.txt", "raw.csv"}));

  // An input file is never replaced, not even with --force.
  testing::writeFile(dir.file("data.txt"), "ABC\nBCA\n");
  // With the base "data" the list file would be data.txt, which is the raw file itself. That is
  // why the message gives the same path twice.
  ImportJob fixed = job("data.txt", "data");
  fixed.force = true;
  fixed.request.layout = RawLayout::fixedWidth;
  fixed.request.itemCount = 3;
  fixed.request.defaultType = 'S';
  outcome = runImport(fixed, problems);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.failure,
            dir.file("data.txt") + " is the input file " + dir.file("data.txt") + "; choose another BASE");
  // The raw file must come through unchanged, as it is the only copy of the answers.
  EXPECT_EQ(testing::readFile(dir.file("data.txt")), "ABC\nBCA\n");
}

// Only whether there is a problem is checked, not its wording. A folder in front of the name is
// allowed, but not a path that ends in a slash, since no file name would be left.
TEST(ImportBase, NamesOnlyWhatAListAndAProjectCanHold) {
  EXPECT_EQ(baseProblem("results/exam"), "");
  EXPECT_NE(baseProblem("my exam"), "");
  EXPECT_NE(baseProblem("exam.qv"), "");
  EXPECT_NE(baseProblem("folder/"), "");
  // The limit is tested from both sides: 81 bytes are refused here and 80 are accepted at the end,
  // which is what a project can store.
  EXPECT_NE(baseProblem(std::string(81, 'x')), "");
  // A line feed, a tab, a carriage return and the delete character, the last being the one control
  // character that lies above the blank.
  for (const char* control : {"exam\nother", "exam\tone", "exam\r", "a\x7f"}) {
    EXPECT_NE(baseProblem(control), "") << control;
  }
  EXPECT_EQ(baseProblem(std::string(80, 'x')), "");
}

}  // namespace
}  // namespace marlowen
