// marlowen-batch itself, run the way a script runs it, on bad inputs: each
// row changes one thing of a good project and states the program's message
// on standard error ("{dir}" standing for the case's folder) and its exit
// status. Whatever the input, no project, data or result file may change.
// Then what a finished run says on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "tests/support/child_process.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;
// Plan, answers and scores all use this count, so an unchanged case agrees with itself; a row that
// drops one answer or score leaves the header asking for 200.
constexpr int examinees = 200;

// The inputs of one case: a good project "a" in the current folder until a
// row changes it.
struct Inputs {
  // Declared before `answers`, whose initialiser reads `plan.items`: members are initialised in
  // the order they are declared.
  testing::ProjectPlan plan = testing::mixedProject(4, 2, examinees, "a");
  std::optional<std::size_t> projectLength;  // keep only this many bytes of the project file
  // Simulated before a row's change runs, so damage to the plan leaves the answers as they were
  // for the good one.
  std::string answers = testing::simulateAnswers(plan.items, examinees, 3);
  std::vector<float> scores = std::vector<float>(examinees, 2.0f);
  // Since empty means "use the scores", a score file of no bytes cannot be asked for here.
  std::string scoreFile;  // written instead of the scores when not empty
  // Only the argument given to the program; `write` puts the list in list.txt whatever this says.
  std::string listName = "list.txt";
  std::string list = "a.qv\n";
  std::vector<std::string> folders;  // made in the case's folder
  bool dataFile = true;               // write a.exo
};

void write(const Inputs& inputs, const fs::path& dir) {
  std::string project = testing::projectBytes(inputs.plan);
  // `resize` cuts only when the length is below the full size; a greater one would pad the file
  // with null bytes.
  if (inputs.projectLength) project.resize(*inputs.projectLength);
  testing::writeFile(dir / "a.qv", project);
  if (inputs.dataFile) testing::writeFile(dir / "a.exo", inputs.answers);
  testing::writeFile(dir / "a.abi",
                     inputs.scoreFile.empty() ? testing::scoreFileText(inputs.scores) : inputs.scoreFile);
  testing::writeFile(dir / "list.txt", inputs.list);
  for (const std::string& folder : inputs.folders) fs::create_directory(dir / folder);
}

// Every file and folder below `dir` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // Keyed by relative path, so two snapshots compare equal whatever order the iterator visits the
  // entries in.
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    // A folder has no bytes to read; the marker still makes one that appears or vanishes show up
    // in the comparison.
    entries[fs::relative(entry.path(), dir).string()] =
        entry.is_directory() ? "(folder)" : testing::readFile(entry.path());
  }
  return entries;
}

struct Row {
  // Becomes the test's name through `rowName`, so names must still differ once other characters
  // have turned into underscores.
  const char* name;
  // Null for rows that only pass a bad option; the project then stays good.
  std::function<void(Inputs&)> change;
  std::vector<std::string> arguments;  // before the list file
  std::string message;                 // all of standard error
  // In these rows 0 is a finished run, 1 refused data or a refused setting, 2 an option value that
  // cannot be parsed, and 3 a file that cannot be opened or a question answered No.
  int exitStatus;
};

std::string error(const std::string& text) { return "Error: " + text + "\n"; }

// Form of the messages for option values that do not parse; they go with exit status 2 and lack
// the "Error: " caption.
std::string usage(const std::string& text) {
  return "marlowen-batch: " + text + "\nRun marlowen-batch --help for more information.\n";
}

// These texts stand above `rows` because namespace-scope objects in one file are initialised in
// order, and `rows` copies them while it is being built.
const std::string headerUnreadable = error("Unable to open file in QVScale::fileget");
const std::string dataTooShort = error("Data file a.exo holds fewer answers than the project header says");
const std::string badScores = error("Score file a.abi has missing or invalid records");
const std::string notProject = error("File is not a .qv file");
// The largest 32-bit signed value, put in a count to see that it is refused by comparison with
// what the files really hold.
constexpr int huge = 2147483647;

// A list line of 300 characters and more: its first 299 name the project,
// all of it names no file.
std::string longLine() { return "./" + std::string(293, '/') + "a.qv" + "-and-more"; }
// A message quotes at most 299 characters of a list line.
std::string quotedLongLine() { return longLine().substr(0, 299) + "..."; }

// Messages count items from 1, the plan from 0: `items[5]` is reported as item 6. Right answers
// count from 0 as well, so 4 is the first value outside an item of four options. The extreme
// smoothing values sit on either side of single precision: 1e30 still fits and leads to the
// monotonicity question, while 1e39 exceeds its maximum of about 3.4e38 and is refused as not
// finite. Rows on files come first, then rows on command-line values.
const Row rows[] = {
    {"wrong identification text", [](Inputs& in) { in.plan.magic = "Quivarel .QV file"; }, {}, notProject, 1},
    {"file shorter than the identification text", [](Inputs& in) { in.projectLength = 10; }, {}, notProject, 1},
    {"older version", [](Inputs& in) { in.plan.versionMinor = 315; }, {}, headerUnreadable, 1},
    {"file ends inside the header",
     [](Inputs& in) { in.projectLength = testing::firstItemOffset(in.plan) - 100; }, {}, headerUnreadable, 1},
    {"file ends inside an item",
     [](Inputs& in) { in.projectLength = testing::firstItemOffset(in.plan) + 900; }, {},
     error("Unable to open inpfile in QVItems::fileget"), 1},
    {"file ends inside an option",
     [](Inputs& in) { in.projectLength = testing::projectBytes(in.plan).size() - 100; }, {},
     error("Unable to open inpfile in QVOptions::fileget"), 1},
    {"negative examinee count", [](Inputs& in) { in.plan.subjectCount = -1; }, {},
     error("Number of examinees in the project header is negative"), 1},
    {"negative item count", [](Inputs& in) { in.plan.itemCount = -6; }, {},
     error("Number of items in the project header is negative"), 1},
    {"negative option total", [](Inputs& in) { in.plan.optionTotal = -24; }, {},
     error("Number of options in the project header is negative"), 1},
    {"negative option count", [](Inputs& in) { in.plan.items[5].optionCount = -4; }, {},
     error("Item 6 has a negative number of options"), 1},
    {"huge examinee count", [](Inputs& in) { in.plan.subjectCount = huge; }, {}, dataTooShort, 1},
    {"huge item count", [](Inputs& in) { in.plan.itemCount = huge; }, {},
     error("Unable to open inpfile in QVItems::fileget"), 1},
    {"huge option total", [](Inputs& in) { in.plan.optionTotal = huge; }, {},
     error("Number of options in the project header differs from the sum over its items"), 1},
    {"huge option count", [](Inputs& in) { in.plan.items[1].optionCount = 100000; }, {},
     error("Item 2 has more than 20 options"), 1},
    {"display count 102 in the header", [](Inputs& in) { in.plan.displayCount = 102; }, {},
     error("Number of display values in the project header is not between 1 and 101"), 1},
    {"item with 21 options", [](Inputs& in) { in.plan.items[2] = testing::multipleChoiceItem(21, 0); }, {},
     error("Item 3 has more than 20 options"), 1},
    {"right answer outside the options", [](Inputs& in) { in.plan.items[0].key = 4; }, {},
     error("Item 1 has a right answer that is not one of its options"), 1},
    {"data file shorter than the header says", [](Inputs& in) { in.answers.pop_back(); }, {}, dataTooShort, 1},
    {"empty data file", [](Inputs& in) { in.answers.clear(); }, {}, dataTooShort, 1},
    {"score file with too few records", [](Inputs& in) { in.scores.pop_back(); }, {"--input-scores"},
     badScores, 1},
    {"score file with a record that is not a number",
     [](Inputs& in) {
       in.scoreFile = testing::scoreFileText(in.scores);
       // Hits the last 2 in the text, which the default score of 2 supplies; if none were found,
       // `replace` would throw `std::out_of_range`.
       in.scoreFile.replace(in.scoreFile.rfind("2"), 1, "x");
     },
     {"--input-scores"}, badScores, 1},
    {"score file without its two leading lines", [](Inputs& in) { in.scoreFile = "title only"; },
     {"--input-scores"}, badScores, 1},
    {"empty list file", [](Inputs& in) { in.list.clear(); }, {}, "Finished: Analysis of data is finished\n", 0},
    {"missing list file", [](Inputs& in) { in.listName = "missing.txt"; }, {},
     "Input file error: Unable to open file missing.txt (looked for in {dir})\n", 3},
    {"list file that is a folder",
     [](Inputs& in) {
       // Without the folder on disk, this would be the missing-file case with its other message.
       in.folders.push_back("lists");
       in.listName = "lists";
     },
     {}, "Input file error: Unable to open file lists (it is a folder, not a file)\n", 3},
    {"list line longer than 299 characters", [](Inputs& in) { in.list = longLine() + "\n"; }, {},
     "Input file error: Unable to open file " + quotedLongLine() + " (line 1 of list.txt; looked for in {dir})\n",
     3},
    {"list line of 100000 characters", [](Inputs& in) { in.list = std::string(100000, 'x') + "\n"; }, {},
     "Input file error: Unable to open file " + std::string(299, 'x') +
         "... (line 1 of list.txt; looked for in {dir})\n",
     3},
    {"list line naming a project in a missing folder", [](Inputs& in) { in.list = "sub/b.qv remark\na.qv\n"; }, {},
     "Input file error: Unable to open file sub/b.qv (line 1 of list.txt; looked for in {dir}/sub)\n", 3},
    {"list line with a leading blank", [](Inputs& in) { in.list = " a.qv\n"; }, {},
     "Input file error: Unable to open file  (line 1 of list.txt names no file)\n", 3},
    {"missing data file", [](Inputs& in) { in.dataFile = false; }, {},
     "Data file error: Unable to open file a.exo (looked for in {dir})\n", 3},
    // A project file in place of the list is a list of itself.
    {"project file as the list, its data too short",
     [](Inputs& in) {
       in.listName = "a.qv";
       // The missing answer makes the run fail at the data file, which shows that the binary
       // project file was taken as a project and not read as list lines.
       in.answers.pop_back();
     },
     {}, dataTooShort, 1},
    {"display values 0", nullptr, {"--display-values", "0"}, error("Number of display values is not positive."), 1},
    {"display values 2", nullptr, {"--display-values", "2"}, error("Number of display values is less than 3."), 1},
    {"display values 102", nullptr, {"--display-values=102"}, error("Number of display values > 101"), 1},
    {"display values abc", nullptr, {"--display-values", "abc"},
     usage("--display-values: \"abc\" is not a whole number"), 2},
    {"smoothing 0", nullptr, {"--smoothing", "0"}, error("Smoothing parameter is not positive."), 1},
    {"smoothing -1", nullptr, {"--smoothing", "-1"}, error("Smoothing parameter is not positive."), 1},
    // Curves this smooth are flat; the question is answered No without a
    // terminal, and --no answers it without saying more.
    {"smoothing 1e30", nullptr, {"--smoothing", "1e30"},
     "Monotonicity Check: Expected score function not monotone.  It is strongly recommended to stop now, and "
     "redo the analyses with a larger smoothing parameter.  The current value is 1.00e+30.  Do you want to "
     "continue? (answered No: no terminal to ask; --yes or --no answers this question)\n",
     3},
    {"smoothing 1e30, answered No", nullptr, {"--no", "--smoothing", "1e30"},
     "Monotonicity Check: Expected score function not monotone.  It is strongly recommended to stop now, and "
     "redo the analyses with a larger smoothing parameter.  The current value is 1.00e+30.  Do you want to "
     "continue?\n",
     3},
    {"smoothing 1e39", nullptr, {"--smoothing", "1e39"}, error("Smoothing parameter is not a finite number."), 1},
    {"smoothing abc", nullptr, {"--smoothing", "abc"}, usage("--smoothing: \"abc\" is not a number"), 2},
    {"smoothing 0.5abc", nullptr, {"--smoothing=0.5abc"}, usage("--smoothing: \"0.5abc\" is not a number"), 2},
    {"lower limit 1,5", nullptr, {"--lower", "1,5"}, usage("--lower: \"1,5\" is not a number"), 2},
    {"equal limits", nullptr, {"--lower", "1", "--upper", "1"}, error("Lower limit is not below upper limit."), 1},
    {"reversed limits", nullptr, {"--lower", "2.5", "--upper", "-2.5"},
     error("Lower limit is not below upper limit."), 1},
};

class BadInput : public ::testing::TestWithParam<Row> {};

// Writes the inputs, runs the program as a child process in their folder, and compares its error
// output, exit status and the folder's contents before and after.
TEST_P(BadInput, IsReportedAndChangesNoFile) {
  const Row& row = GetParam();
  Inputs inputs;
  // Calling an empty `std::function` throws `std::bad_function_call`, so rows without a change are
  // skipped here.
  if (row.change) row.change(inputs);
  testing::TempDir dir;
  write(inputs, dir.path());
  const auto before = snapshot(dir.path());

  std::vector<std::string> arguments = row.arguments;
  arguments.push_back(inputs.listName);
  const testing::ChildResult result = testing::runProgram(MARLOWEN_BATCH_PROGRAM, arguments, dir.path());
  std::string message = row.message;
  if (const std::size_t at = message.find("{dir}"); at != std::string::npos) {
    // The folder is expected in canonical form, with symbolic links resolved; 5 is the length of
    // "{dir}".
    message.replace(at, 5, fs::canonical(dir.path()).string());
  }
  EXPECT_EQ(result.err, message);
  EXPECT_EQ(result.exitStatus, row.exitStatus);
  // Also covers files newly made: a result or temporary file left behind adds a key to the map.
  EXPECT_EQ(snapshot(dir.path()), before);
}

// GoogleTest finds this overload by argument-dependent lookup; without it a failing row would be
// printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// GoogleTest accepts only letters, digits and underscores here: "smoothing -1" becomes
// "smoothing__1", still distinct from "smoothing_0".
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    // The cast matters because `isalnum` is undefined for negative `char` values.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInput, ::testing::ValuesIn(rows), rowName);

// After the end notice: each project's result files, and how to make a
// report, with the report program beside the batch program.
TEST(FinishedRun, NamesTheResultFilesAndTheReportCommand) {
  testing::TempDir dir;
  Inputs inputs;
  write(inputs, dir.path());
  fs::create_directory(dir.path() / "sub");
  // The base is given from the folder the program runs in, not from the project's own folder.
  testing::ProjectPlan second = testing::mixedProject(4, 2, examinees, "sub/b");
  testing::writeFile(dir.path() / "sub" / "b.qv", testing::projectBytes(second));
  testing::writeFile(dir.path() / "sub" / "b.exo", testing::simulateAnswers(second.items, examinees, 5));
  testing::writeFile(dir.path() / "two.txt", "a.qv\nsub/b.qv\n");
  const std::string report = (fs::path(MARLOWEN_BATCH_PROGRAM).parent_path() / "marlowen-report").string();

  // --examinee-scores is what adds the -examinees.csv files; the run below goes without it and its
  // list lacks that file.
  const testing::ChildResult two =
      testing::runProgram(MARLOWEN_BATCH_PROGRAM, {"--examinee-scores", "two.txt"}, dir.path());
  EXPECT_EQ(two.exitStatus, 0);
  // With several projects the command shows only the first as a sample; with one, below, the
  // wording changes to "its report".
  EXPECT_EQ(two.err, "Finished: Analysis of data is finished\n"
                     "Result files of a.qv: a.out, a.prb, a-items.csv, a-options.csv, a-test.csv, a-examinees.csv\n"
                     "Result files of sub/b.qv: sub/b.out, sub/b.prb, sub/b-items.csv, sub/b-options.csv, "
                     "sub/b-test.csv, sub/b-examinees.csv\n"
                     "Make a project's report with: " + report + " a.qv\n");

  // The project file itself in place of a list.
  const testing::ChildResult one = testing::runProgram(MARLOWEN_BATCH_PROGRAM, {"sub/b.qv"}, dir.path());
  EXPECT_EQ(one.exitStatus, 0);
  EXPECT_EQ(one.err, "Finished: Analysis of data is finished\n"
                     "Result files of sub/b.qv: sub/b.out, sub/b.prb, sub/b-items.csv, sub/b-options.csv, sub/b-test.csv\n"
                     "Make its report with: " + report + " sub/b.qv\n");
  EXPECT_EQ(one.out, "Analysed sub/b.qv\n");

  // A missing project on the second line: the first stays analysed.
  testing::writeFile(dir.path() / "three.txt", "a.qv\nsub/c.qv remark\n");
  const testing::ChildResult missing = testing::runProgram(MARLOWEN_BATCH_PROGRAM, {"three.txt"}, dir.path());
  // The status is that of an unopened file even though the list's first project was good.
  EXPECT_EQ(missing.exitStatus, 3);
  // The word after the blank is not part of the name, and the folder named is the one the project
  // path points into, not the current one.
  EXPECT_EQ(missing.err, "Input file error: Unable to open file sub/c.qv (line 2 of three.txt; looked for in " +
                             (fs::canonical(dir.path()) / "sub").string() + ")\n");
}

}  // namespace
}  // namespace marlowen
