// Batch runs that do more or less than the analysis: the examinee and item
// analysis files beside it, and the smoothing suggestion or the group
// comparison instead of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "app/batch_run.h"
#include "app/extra_result_files.h"
#include "app/group_comparison_run.h"
#include "app/smoothing_suggestion_run.h"
#include "project/companion_files.h"
#include "project/project_file.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Each test runs a batch over two small projects, a and b, listed in one file, and then checks the
// outcome, the messages and progress that the scripted interface recorded, and the files left in
// the folder. The constructor runs anew for each test, so no test sees the results of another. The
// helpers below differ in the work they hand to runBatch: the plain analysis, the analysis with
// extra files, or one of the two read-only jobs that print to a stream.
class BatchWorkRun : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::ScriptedInterface ui;
  // No test changes these, so expected figures such as the smoothing of 0.5 in the comparison's
  // settings table rest on the defaults.
  AnalysisSettings settings;
  // Takes the text of both projects of a run one after the other, in list order, and is not
  // cleared between runs of the same test.
  std::ostringstream printed;

  // Both projects are built from the same plan arguments except the path: 8 multiple-choice items,
  // 2 scale items and 400 examinees. The expected counts in the tests (10 items, 400 answers per
  // item, 4000 answers in all) follow from these numbers.
  BatchWorkRun() {
    for (const char* name : {"a", "b"}) {
      testing::ProjectPlan plan = testing::mixedProject(8, 2, 400, dir.file(name));
      testing::writeFile(dir.file(std::string(name) + ".qv"), testing::projectBytes(plan));
      testing::writeFile(dir.file(std::string(name) + ".exo"), testing::simulateAnswers(plan.items, 400, 9));
    }
    // One project path per line. As a comes first, a failure in a ends the run before b, which the
    // failure tests rely on.
    testing::writeFile(dir.file("list.txt"), dir.file("a.qv") + "\n" + dir.file("b.qv") + "\n");
    ui.listPath = dir.file("list.txt");
  }

  RunOutcome analyse() { return runBatch(ui, settings); }
  // Starts from the standard analysis work and replaces the per-project step alone, so the rest of
  // the work stays that of a plain analysis. The choice of files is captured by value, so the step
  // holds its own copy.
  RunOutcome analyseWith(ExtraResultFiles files) {
    BatchWork work = analysisWork();
    work.perProject = [files](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
      return analyzeWithExtraResultFiles(ui, settings, project, files);
    };
    return runBatch(ui, settings, work);
  }
  // The step needs a stream that the runner doesn't pass along, so the lambda captures the fixture
  // to reach the printed text.
  RunOutcome suggest() {
    return runBatch(ui, settings,
                    {[this](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
                       return suggestSmoothing(ui, settings, project, printed);
                     },
                     "Smoothing suggestion is finished", ProjectAccess::readOnly});
  }

  RunOutcome compare(const GroupComparisonRequest& request) {
    return runBatch(ui, settings,
                    {[this, request](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
                       return compareProjectGroups(ui, settings, project, request, printed);
                     },
                     "Group comparison is finished", ProjectAccess::readOnly});
  }
  // A group file as the import writes it: examinee e in group `groupOf(e)`.
  template <typename GroupOf>
  void writeGroups(const std::string& name, int examinees, GroupOf groupOf) {
    std::string text = examineeGroupsHeader;
    for (int e = 0; e < examinees; ++e) text += examineeGroupRow(e + 1, groupOf(e));
    testing::writeFile(dir.file(name), text);
  }

  // Every file of the folder with its bytes and time of last change.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> folder() const {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
      files[entry.path().filename().string()] = {testing::readFile(entry.path()), entry.last_write_time()};
    }
    return files;
  }
  std::string file(const std::string& name) const { return testing::readFile(dir.file(name)); }
};

// Runs the plain analysis, puts the folder's inputs back, runs again with examinee scores and
// demands the same messages, progress and result files. After that it checks the contents of the
// extra tables.
TEST_F(BatchWorkRun, ExtraResultFilesLeaveTheAnalysisAsItIs) {
  const auto original = folder();
  ASSERT_EQ(analyse(), RunOutcome::finished);
  const std::vector<std::string> plainMessages = ui.messages;
  const std::vector<int> plainProgress = ui.progress;
  std::map<std::string, std::string> plain;
  for (const char* name : {"a.qv", "a.out", "a.prb", "b.qv", "b.out", "b.prb"}) plain[name] = file(name);
  // The removal must come before the originals are written back: a.qv and b.qv are in both maps,
  // so the other order would delete the restored projects. Removing the old results also ensures
  // that the files compared below come from the second run.
  for (const auto& [name, contents] : plain) fs::remove(dir.file(name));
  for (const auto& [name, contents] : original) testing::writeFile(dir.file(name), contents.first);

  // The interface appends to these lists, so without clearing them the second run's entries would
  // follow the first run's and the comparison would fail.
  ui.messages.clear();
  ui.progress.clear();
  ASSERT_EQ(analyseWith({.examineeScores = true}), RunOutcome::finished);
  EXPECT_EQ(ui.messages, plainMessages);
  EXPECT_EQ(ui.progress, plainProgress);
  for (const auto& [name, contents] : plain) {
    // The .prb file has a line that depends on the clock, so it is compared without that line; the
    // other files must match byte for byte.
    if (name.ends_with(".prb")) {
      EXPECT_EQ(testing::withoutClockLine(file(name)), testing::withoutClockLine(contents)) << name;
    } else {
      // A plain truth check keeps a failure from printing the whole contents of two files.
      EXPECT_TRUE(file(name) == contents) << name;
    }
  }

  // One row per examinee in data order, each rank once.
  std::istringstream rows(file("a-examinees.csv"));
  std::string line;
  std::getline(rows, line);
  EXPECT_EQ(line, "examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum,method");
  std::vector<bool> ranked(400, false);
  int count = 0;
  while (std::getline(rows, line)) {
    std::istringstream fields(line);
    std::vector<std::string> field;
    for (std::string f; std::getline(fields, f, ',');) field.push_back(f);
    // getline yields no field after a final comma: "7,8," gives "7" and "8" and then stops. The
    // empty last cell is added by hand so that the field count is right.
    if (line.back() == ',') field.push_back("");
    ASSERT_EQ(field.size(), 9u) << line;
    EXPECT_EQ(field[0], std::to_string(++count));
    const int rank = std::stoi(field[2]);
    // The range is tested first because it guards the index into ranked. 400 rows with distinct
    // ranks from 1 to 400 use up each rank exactly once.
    ASSERT_TRUE(rank >= 1 && rank <= 400 && !ranked[rank - 1]) << line;
    ranked[rank - 1] = true;
    EXPECT_TRUE(field[7] == "inside" || field[7] == "lower" || field[7] == "upper") << line;
    // The standard error is blank exactly when the maximum lies at the lower or upper end, and
    // filled in when it is inside.
    EXPECT_EQ(field[5].empty(), field[7] != "inside") << line;
    EXPECT_EQ(field[8], "mle") << line;
  }
  EXPECT_EQ(count, 400);
  EXPECT_TRUE(fs::exists(dir.file("b-examinees.csv")));

  // One row per item; per item one row per option and one of the omitted
  // answers, whose counts add up to the examinees.
  const auto fieldsOf = [](const std::string& name, const std::string& text) {
    // Splits at every comma, quoted or not, so it suits only tables whose cells hold no comma.
    // Each row, the header included, is checked against the width of the first.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);) {
      std::vector<std::string>& fields = rows.emplace_back();
      std::istringstream cells(row);
      for (std::string f; std::getline(cells, f, ',');) fields.push_back(f);
      if (row.back() == ',') fields.push_back("");
      EXPECT_EQ(fields.size(), rows.front().size()) << name << ": " << row;
    }
    return rows;
  };
  const auto items = fieldsOf("a-items.csv", file("a-items.csv"));
  // A header row and the 10 items.
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0][6], "answered");
  std::map<std::string, int> counted;
  for (const auto& row : fieldsOf("a-options.csv", file("a-options.csv"))) {
    // Skips the header row, whose first cell is the word "item", and adds up the count column by
    // item number. The total reaches 400 only because omitted answers have a row of their own.
    if (row[0] != "item") counted[row[0]] += std::stoi(row[8]);
  }
  EXPECT_EQ(counted.size(), 10u);
  for (const auto& [item, total] : counted) EXPECT_EQ(total, 400) << "item " << item;
  EXPECT_TRUE(fs::exists(dir.file("b-options.csv")));
}

// The item tables name each item by its name in the project and by the full
// label of the import's labels table, in UTF-8 as the table holds it.
TEST_F(BatchWorkRun, ItemTablesGiveTheNameAndTheFullLabel) {
  ProjectRecords records;
  ASSERT_TRUE(readProject(dir.file("a.qv"), ProjectAccess::readOnly, records).ok());
  const ProjectItems view(records.items, records.options);
  std::vector<ItemText> texts;
  for (std::size_t i = 0; i < view.size(); ++i) {
    ItemText& text = texts.emplace_back();
    // The first label has letters outside ASCII and a comma, so it tests both the UTF-8 text and
    // the quoting of the cell.
    text.label = i == 0 ? "Größe, in cm" : "item " + std::to_string(i + 1);
    for (const QVOptions& option : view[i].options) text.options.push_back({option.code, "opt", "v"});
  }
  std::ostringstream labels;
  writeLabelsTable(labels, texts);
  // Only a gets a labels table, and it must be in place before the run. b goes without one to show
  // what the tables hold then.
  testing::writeFile(dir.file("a-labels.csv"), labels.str());
  ASSERT_EQ(analyse(), RunOutcome::finished);
  // Drops the trailing spaces of the stored label: for "Q1  " the last other character is at 1, so
  // 2 characters are kept. For a label of spaces alone, npos + 1 wraps to 0 and the name is empty.
  const std::string name = records.items[0].label.substr(0, records.items[0].label.find_last_not_of(' ') + 1);
  // The leading newline ties the match to the start of a row, here that of item 1; the comma in
  // the label makes the quotes necessary.
  const std::string row = "\n1," + name + ",\"Größe, in cm\",";
  EXPECT_NE(file("a-items.csv").find(row), std::string::npos) << file("a-items.csv").substr(0, 300);
  EXPECT_NE(file("a-options.csv").find(row + "1,opt,"), std::string::npos);
  // Without a labels table the name stands in the label column too. The name read from a serves
  // for b because both projects come from the same plan.
  EXPECT_NE(file("b-items.csv").find("\n1," + name + "," + name + ","), std::string::npos);
}

TEST_F(BatchWorkRun, ItemAnalysisFileThatCannotBeWrittenEndsTheRun) {
  // A folder with the table's name makes writing that file impossible.
  fs::create_directory(dir.file("a-options.csv"));
  EXPECT_EQ(analyse(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: Unable to write file " + dir.file("a-options.csv") + "\n" +
                                   dir.file("a-options.csv") + ": a folder is in the way");
  // The tables belong to the run's set: neither they nor the analysis's own
  // files are written.
  EXPECT_FALSE(fs::exists(dir.file("a-items.csv")));
  EXPECT_FALSE(fs::exists(dir.file("a.prb")));
  EXPECT_FALSE(fs::exists(dir.file("b.prb")));
}

// The ids the import kept lead every row; ids that do not fit the data end
// the run before the project is analysed, never joined to other examinees.
TEST_F(BatchWorkRun, ExamineeFileBeginsWithTheIdsAndRefusesIdsThatDoNotFit) {
  std::string ids = "student,class\n";
  // The class cell holds a comma, so the test also shows that a quoted id reaches the examinee
  // file with its quotes intact.
  for (int e = 0; e < 400; ++e) ids += "s" + std::to_string(e + 1) + ",\"4, b\"\n";
  testing::writeFile(dir.file("a-ids.csv"), ids);
  ASSERT_EQ(analyseWith({.examineeScores = true}), RunOutcome::finished);
  const std::string rows = file("a-examinees.csv");
  EXPECT_TRUE(rows.starts_with("student,class,examinee,score,rank,normal_score,")) << rows.substr(0, 100);
  // The last row is checked: the ids of student 400 must stand before examinee number 400, which
  // shows that the ids keep step with the data to the end.
  EXPECT_NE(rows.find("\ns400,\"4, b\",400,"), std::string::npos);
  EXPECT_TRUE(file("b-examinees.csv").starts_with("examinee,score,"));

  testing::writeFile(dir.file("a-ids.csv"), "student\ns1\ns2\n");
  // The first run left this file behind. It has to go, or the check at the end could not tell
  // whether the refused run wrote it.
  fs::remove(dir.file("a.prb"));
  EXPECT_EQ(analyseWith({.examineeScores = true}), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: Unable to use file " + dir.file("a-ids.csv") +
                                   ": it holds 2 examinees; the project has 400");
  EXPECT_FALSE(fs::exists(dir.file("a.prb")));
}

TEST_F(BatchWorkRun, ExamineeFileThatCannotBeWrittenEndsTheRun) {
  fs::create_directory(dir.file("a-examinees.csv"));
  EXPECT_EQ(analyseWith({.examineeScores = true}), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: Unable to write file " + dir.file("a-examinees.csv") + "\n" +
                                   dir.file("a-examinees.csv") + ": a folder is in the way");
  EXPECT_FALSE(fs::exists(dir.file("a.prb")));  // the file belongs to the run's set
  EXPECT_FALSE(fs::exists(dir.file("b.prb")));
  // A failed run also sets the progress back to 0.
  EXPECT_EQ(ui.progress.back(), 0);
}

TEST_F(BatchWorkRun, SuggestionChangesNoFile) {
  // With write permission gone, a step that tried to open the project for writing would fail,
  // where the access rights are enforced.
  fs::permissions(dir.file("a.qv"), fs::perms::owner_write, fs::perm_options::remove);
  const auto before = folder();
  ASSERT_EQ(suggest(), RunOutcome::finished);
  EXPECT_EQ(folder(), before);
  EXPECT_EQ(ui.boxes().back(), "notice Finished: Smoothing suggestion is finished");
  // The run starts at 0, each of the two projects goes from 10 to 100, and a final 0 resets the
  // display.
  EXPECT_EQ(ui.progress, (std::vector<int>{0, 10, 30, 40, 70, 100, 10, 30, 40, 70, 100, 0}));

  // Per project: "key: value" lines, a header line, 30 rows, an empty line.
  std::istringstream lines(printed.str());
  for (const char* name : {"a.qv", "b.qv"}) {
    std::map<std::string, std::string> keys;
    std::string line;
    // Reads key lines up to the first line with a tab, which is the table's header and stays in
    // line for the check below. "examinees: 400" splits at position 9 into "examinees" and "400".
    while (std::getline(lines, line) && line.find('\t') == std::string::npos) {
      const std::size_t colon = line.find(": ");
      ASSERT_NE(colon, std::string::npos) << line;
      keys[line.substr(0, colon)] = line.substr(colon + 2);
    }
    EXPECT_EQ(keys["project"], dir.file(name));
    EXPECT_EQ(keys["examinees"], "400");
    EXPECT_EQ(keys["display values"], "51");
    // 400 examinees times 10 items.
    EXPECT_EQ(keys["answers scored"], "4000");
    EXPECT_EQ(keys["rule of thumb"], "0.320");
    EXPECT_EQ(line, "smoothing\tcriterion\tper-answer\tbelow-best");
    int rows = 0;
    bool bestRowIsZero = false;
    while (std::getline(lines, line) && !line.empty()) {
      ++rows;
      std::istringstream fields(line);
      std::string smoothing, criterion, perAnswer, belowBest;
      fields >> smoothing >> criterion >> perAnswer >> belowBest;
      EXPECT_GE(std::stod(belowBest), 0.0) << line;
      // The row is found by comparing text, so the table must print the smoothing just as the
      // "best smoothing" line does. Its distance from the best has to be zero, and no other row
      // may have a negative one.
      if (smoothing == keys["best smoothing"]) bestRowIsZero = belowBest == "0.000";
    }
    EXPECT_EQ(rows, 30);
    EXPECT_TRUE(bestRowIsZero) << keys["best smoothing"];
  }
}

// The comparison reads the projects only and adds its table beside each.
TEST_F(BatchWorkRun, GroupComparisonAddsItsTableAndChangesNoOtherFile) {
  writeGroups("a-groups.csv", 400, [](int e) { return e % 3 == 0 ? "x" : "y, z"; });
  // Even e gives 200 in "x". Of the 200 odd ones, those with e % 7 == 1 are 1, 15, ... 393, so 29
  // are in no group and 171 remain in "w".
  writeGroups("b-groups.csv", 400, [](int e) { return e % 2 == 0 ? "x" : e % 7 == 1 ? "" : "w"; });
  fs::permissions(dir.file("a.qv"), fs::perms::owner_write, fs::perm_options::remove);
  auto before = folder();
  ASSERT_EQ(compare({.groupFile = {}, .reference = {}, .replicates = 10}), RunOutcome::finished) << ui.boxes().back();
  EXPECT_EQ(ui.boxes().back(), "notice Finished: Group comparison is finished");
  EXPECT_EQ(ui.progress, (std::vector<int>{0, 10, 30, 40, 70, 100, 10, 30, 40, 70, 100, 0}));
  auto after = folder();
  for (const char* project : {"a", "b"}) {
    // A header row and one row per item: 8 multiple-choice and 2 scale items.
    const std::string items = std::string(project) + "-groups-items.csv";
    // The count is asserted first because operator[] below would add an empty entry for a missing
    // file.
    ASSERT_EQ(after.count(items), 1u) << items;
    EXPECT_EQ(std::count(after[items].first.begin(), after[items].first.end(), '\n'), 11) << items;
    // A header row and one row per item, group and display value.
    const std::string curves = std::string(project) + "-groups-curves.csv";
    ASSERT_EQ(after.count(curves), 1u) << curves;
    // 1021 lines. The factor 2 holds for b as well, since its examinees without a group don't form
    // a third one.
    EXPECT_EQ(std::count(after[curves].first.begin(), after[curves].first.end(), '\n'), 1 + 10 * 2 * 51) << curves;
    // A header row and one row per option, group and display value: 10 items of 4 options.
    const std::string options = std::string(project) + "-groups-options.csv";
    ASSERT_EQ(after.count(options), 1u) << options;
    EXPECT_EQ(std::count(after[options].first.begin(), after[options].first.end(), '\n'), 1 + 40 * 2 * 51) << options;
    // The scale the comparison ran on: the run's, as these projects hold no results yet.
    const std::string settings = std::string(project) + "-groups-settings.csv";
    ASSERT_EQ(after.count(settings), 1u) << settings;
    EXPECT_TRUE(after[settings].first.starts_with("setting,value\nsmoothing,0.5\ndisplay_values,51\n"))
        << after[settings].first;
    // Once the four new tables are taken out, what is left must equal the folder before the run,
    // times of change included.
    after.erase(items);
    after.erase(curves);
    after.erase(options);
    after.erase(settings);
  }
  EXPECT_EQ(after, before);
  // e % 3 == 0 holds for 0, 3, ... 399, which is 134 examinees, and leaves 266. No reference was
  // requested, and the larger group is expected to serve as one.
  EXPECT_NE(printed.str().find("project: " + dir.file("a.qv") + "\nexaminees: 400 (0 in no group)\n"
                               "groups: \"x\" 134, \"y, z\" 266\nreference: \"y, z\"\n"),
            std::string::npos)
      << printed.str();
  EXPECT_NE(printed.str().find("groups: \"w\" 171, \"x\" 200\nreference: \"x\"\n"), std::string::npos) << printed.str();
}

// Each case spoils one condition of the comparison and expects a failed run, a message that names
// the cause, and a folder without any change.
TEST_F(BatchWorkRun, GroupComparisonRefusesGroupsItCannotCompare) {
  using GroupOf = std::string (*)(int);
  const struct {
    const char* what;
    int rows;         // of "a-groups.csv"; 0: no file
    // A plain function pointer, so the lambdas below can't capture anything and must return
    // std::string exactly, hence the explicit conversions.
    GroupOf groupOf;  // the group of examinee e
    GroupComparisonRequest request;
    // The end of the expected message; what comes before it is not checked.
    std::string message;
  } cases[] = {
      {"no group file", 0, nullptr, {}, "Unable to open group file " + dir.file("a") + "-groups.csv; name one with --groups"},
      {"one group", 400, [](int) { return std::string("x"); }, {}, "names 1 group; comparing groups needs at least 2"},
      {"a single examinee in a group", 400, [](int e) { return std::string(e == 0 ? "single" : e % 2 ? "x" : "y"); },
       {}, "gives group \"single\" 1 examinee; every group needs at least 50"},
      {"a row missing", 399, [](int e) { return std::string(e % 2 ? "x" : "y"); }, {},
       "holds 399 examinees; the project has 400"},
      {"no such reference", 400, [](int e) { return std::string(e % 2 ? "x" : "y"); },
       {.groupFile = {}, .reference = "z"},
       "names no group \"z\"; the groups are \"x\", \"y\""},
  };
  for (const auto& c : cases) {
    // Clears away the previous case's file. In the first case there is none, which remove accepts
    // without an error.
    fs::remove(dir.file("a-groups.csv"));
    // The check on rows also keeps the null groupOf of the first case from being called.
    if (c.rows > 0) writeGroups("a-groups.csv", c.rows, c.groupOf);
    // Taken after the group file is written, so that a difference can come only from the
    // comparison itself.
    const auto before = folder();
    EXPECT_EQ(compare(c.request), RunOutcome::failed) << c.what;
    // The interface keeps the boxes of earlier cases, so the last one is the one that belongs to
    // this run.
    EXPECT_TRUE(ui.boxes().back().ends_with(c.message)) << c.what << ": " << ui.boxes().back();
    EXPECT_EQ(folder(), before) << c.what;
  }
}

}  // namespace
}  // namespace marlowen
