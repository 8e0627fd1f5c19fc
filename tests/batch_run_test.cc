// Whole batch runs through a scripted user interface, on small synthetic
// projects: the course of a run, every way it can end, and what it leaves
// on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "app/batch_run.h"
#include "app/run_options.h"
#include "project/project_file.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;
using testing::ProjectPlan;

// Recorded form of the closing notice: the box's kind, its caption, then its text.
const std::string finished = "notice Finished: Analysis of data is finished";

// GoogleTest builds a new fixture for each test, so folder, interface and settings start fresh.
// Within one test they are shared by every `run()`: recorded messages pile up and the settings
// carry over, which is why tests clear the messages or look at the last box.
class BatchRun : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::ScriptedInterface ui;
  AnalysisSettings settings;

  // Writes project `name` (its ".qv" and its data file, named from the
  // absolute base `dir/name`) and returns the project path.
  std::string addProject(const std::string& name, ProjectPlan plan, int examinees = 300) {
    // `plan` is a copy, so the caller's plan keeps its own base and count and can be changed and
    // written again.
    plan.dataFileBase = dir.file(name);
    plan.subjectCount = examinees;
    testing::writeFile(dir.file(name + ".qv"), testing::projectBytes(plan));
    testing::writeFile(dir.file(name + ".exo"), testing::simulateAnswers(plan.items, examinees, 7));
    return dir.file(name + ".qv");
  }
  std::string addProject(const std::string& name) {
    return addProject(name, testing::mixedProject(6, 3, 300, ""));
  }
  void writeList(const std::string& text) {
    testing::writeFile(dir.file("list.txt"), text);
    // The interface hands this path over when the run asks for the list file; each call replaces
    // the earlier list.
    ui.listPath = dir.file("list.txt");
  }
  RunOutcome run() { return runBatch(ui, settings); }
  std::string file(const std::string& name) const { return testing::readFile(dir.file(name)); }
  bool exists(const std::string& name) const { return fs::exists(dir.file(name)); }
  ProjectRecords records(const std::string& name) const {
    ProjectRecords records;
    // `ASSERT_` macros need a function returning void, so a failed read is only recorded and the
    // records are returned as they stand.
    EXPECT_TRUE(readProject(dir.file(name), ProjectAccess::readOnly, records).ok());
    return records;
  }
  QVScale header(const std::string& name) const { return records(name).header; }
};

TEST_F(BatchRun, AnalysesEveryListedProjectInTurn) {
  ProjectPlan plan = testing::mixedProject(6, 3, 300, "");
  // Differs from the 51 display values the run uses, so the check on the written header shows the
  // old count being replaced.
  plan.displayCount = 31;
  const std::string a = addProject("a", plan);
  const std::string b = addProject("b");
  const std::string before = file("a.qv");
  // Text behind the first blank is a remark; the path reported for this line must come without it.
  writeList(a + " first project\n" + b + "\n");

  EXPECT_EQ(run(), RunOutcome::finished);
  // `messages` also holds the path shown for each project, which `boxes()` leaves out.
  EXPECT_EQ(ui.messages, (std::vector<std::string>{
                             "list dialog Text files (*.txt) *.txt c:\\quivarel\\quivarel.txt",
                             "path " + a, "path " + b, finished}));
  // One 0 at the start, nine steps from 10 to 100 for each project, and a 0 at the end: 1 + 9 + 9
  // + 1 = 20 values.
  EXPECT_EQ(ui.progress, (std::vector<int>{0, 10, 30, 40, 50, 60, 70, 80, 90, 100,  //
                                           10, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
  EXPECT_EQ(ui.offeredTexts.displayCount, "51");
  EXPECT_EQ(ui.offeredTexts.smoothing, "0.50");
  EXPECT_GT(ui.keepResponsiveCalls, 0);
  for (const char* name : {"a", "b"}) {
    const std::string base = name;
    EXPECT_TRUE(exists(base + ".out"));
    EXPECT_TRUE(exists(base + ".prb"));
    const QVScale written = header(base + ".qv");
    EXPECT_TRUE(written.resultsPresent);
    EXPECT_EQ(written.displayCount, 51);
    EXPECT_EQ(written.smoothing, 0.5f);
    // The middle of 51 values from -2.5 to 2.5 in steps of 0.1: -2.5 + 25 * 0.1 = 0.
    EXPECT_EQ(written.normalPoints[25], 0.0f);
  }
  const std::string after = file("a.qv");
  // Results go into fields the file already has, so its first 18 bytes and its length must stay as
  // they were.
  EXPECT_EQ(after.substr(0, 18), before.substr(0, 18));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(settings.displayCount(), 51);
  EXPECT_EQ(settings.normalDisplayValues.front(), -2.5f);
}

TEST_F(BatchRun, StoredCurvesReadBackAsComputed) {
  writeList(addProject("a") + "\n");
  ASSERT_EQ(run(), RunOutcome::finished);
  const ProjectRecords written = records("a.qv");
  const std::vector<QVItems>& items = written.items;
  const QVOptions& option = written.options[0];
  // The key of item 0 is option 0: its curve rises, the curves of the item
  // sum to about 1000, and the expected item score follows the key's curve.
  EXPECT_LT(option.curve[0], option.curve[50]);
  // Curves are stored in thousandths and the right answer counts 1, so a stored 850 means an
  // expected item score of 0.85.
  EXPECT_NEAR(items[0].expectedItemScore[50], option.curve[50] / 1000.0, 1e-6);
  EXPECT_GT(items[0].expectedScoreError[25], 0);
  EXPECT_EQ(option.quadCoefficients[0], 0.0f);  // the key option's fixed (0, 1, 0)
  EXPECT_EQ(option.quadCoefficients[1], 1.0f);
}

TEST_F(BatchRun, EmptyListFinishesAtOnce) {
  writeList("");
  EXPECT_EQ(run(), RunOutcome::finished);
  EXPECT_EQ(ui.boxes().back(), finished);
  EXPECT_EQ(ui.progress.back(), 0);
}

TEST_F(BatchRun, ListFileCanBeChosenAgain) {
  const std::string project = addProject("a");
  testing::writeFile(dir.file("real.txt"), project + "\n");
  ui.listPath = "";  // the list dialog was cancelled
  // Handed out one per retry box, in order: the first still fails, the second opens.
  ui.retryPaths = {dir.file("missing.txt"), dir.file("real.txt")};
  EXPECT_EQ(run(), RunOutcome::finished);
  // Box 0 is the list dialog. Nothing follows "file " here because the cancelled dialog left the
  // path empty.
  EXPECT_EQ(ui.boxes()[1], "retry Input file error: Unable to open file ");
  EXPECT_EQ(ui.boxes()[2], "retry Input file error: Unable to open file " + dir.file("missing.txt"));
  EXPECT_EQ(ui.boxes()[3], finished);
}

TEST_F(BatchRun, CancelsEndTheRunWithoutAWord) {
  // No retry path is set, so the first retry box is answered with a cancel.
  ui.listPath = dir.file("missing.txt");
  EXPECT_EQ(run(), RunOutcome::cancelled);
  EXPECT_EQ(ui.progress.back(), 0);

  writeList(addProject("a") + "\n");
  // The second run appends to the same record; without this the count of boxes below would include
  // the first run's.
  ui.messages.clear();
  ui.options.cancelled = true;
  EXPECT_EQ(run(), RunOutcome::cancelled);
  EXPECT_EQ(ui.boxes().size(), 1u);  // the list dialog only
  EXPECT_FALSE(exists("a.out"));
}

TEST_F(BatchRun, OptionErrorsEndTheRunBeforeAnyProject) {
  // The texts are display count, smoothing, lower limit and upper limit, in that order.
  struct Case {
    OptionTexts texts;
    const char* message;
  };
  writeList(addProject("a") + "\n");
  // An empty count gets the same message as 0, while 1 is positive and fails on the minimum of 3
  // instead.
  for (const Case& c : {Case{{"", "0.50", "-2.5", "2.5"}, "Number of display values is not positive."},
                        Case{{"0", "0.50", "-2.5", "2.5"}, "Number of display values is not positive."},
                        Case{{"102", "0.50", "-2.5", "2.5"}, "Number of display values > 101"},
                        Case{{"51", "0", "-2.5", "2.5"}, "Smoothing parameter is not positive."},
                        Case{{"51", "-0.2", "-2.5", "2.5"}, "Smoothing parameter is not positive."},
                        Case{{"1", "0.50", "-2.5", "2.5"}, "Number of display values is less than 3."},
                        Case{{"51", "0.50", "2", "-2"}, "Lower limit is not below upper limit."}}) {
    ui.messages.clear();
    ui.options.texts = c.texts;
    EXPECT_EQ(run(), RunOutcome::failed);
    EXPECT_EQ(ui.boxes().back(), std::string("error Error: ") + c.message);
    EXPECT_EQ(ui.progress.back(), 0);
  }
  EXPECT_FALSE(exists("a.out"));
}

// A project that is refused leaves its file and every later project alone.
struct Refusal {
  const char* name;
  void (*damage)(ProjectPlan& plan);
  const char* message;  // the whole text, or the text behind the project path
};

TEST_F(BatchRun, RefusedProjectsEndTheRunUntouched) {
  // Each damage leaves the rest of the plan good. Nine items of four options make 36, so a total
  // of 35 is one short; key 4 lies just past the options 0 to 3.
  const Refusal refusals[] = {
      {"magic", [](ProjectPlan& s) { s.magic = "quivarel .qv file"; }, "File is not a .qv file"},
      {"version", [](ProjectPlan& s) { s.versionMinor = 315; }, "Unable to open file in QVScale::fileget"},
      {"examinees", [](ProjectPlan& s) { s.subjectCount = -3; },
       "Number of examinees in the project header is negative"},
      {"items", [](ProjectPlan& s) { s.itemCount = -1; }, "Number of items in the project header is negative"},
      {"display", [](ProjectPlan& s) { s.displayCount = 0; },
       "Number of display values in the project header is not between 1 and 101"},
      {"tooManyOptions", [](ProjectPlan& s) { s.items[1].optionCount = 21; }, "Item 2 has more than 20 options"},
      {"key", [](ProjectPlan& s) { s.items[2].key = 4; },
       "Item 3 has a right answer that is not one of its options"},
      {"total", [](ProjectPlan& s) { s.optionTotal = 35; },
       "Number of options in the project header differs from the sum over its items"},
      {"itemsMissing", [](ProjectPlan& s) { s.itemCount = 1000; }, "Unable to open inpfile in QVItems::fileget"},
  };
  for (const Refusal& refusal : refusals) {
    // The count of 0 marks it as not yet set: `addProject` writes 300 through its own copy, and
    // this plan is filled in below.
    ProjectPlan plan = testing::mixedProject(6, 3, 0, "");
    const std::string good = addProject("good");
    const std::string path = addProject(refusal.name, plan);
    refusal.damage(plan);
    // `addProject` set the base on its copy only, so the damaged plan needs it again.
    plan.dataFileBase = dir.file(refusal.name);
    // Supplies the count the data file was simulated with, but leaves alone a damage that set -3.
    if (plan.subjectCount == 0) plan.subjectCount = 300;
    // Overwrites only the project file; the data file beside it stays sound, so the refusal can
    // come from the project file alone.
    testing::writeFile(path, testing::projectBytes(plan));
    const std::string before = testing::readFile(path);
    // The good project comes second: its missing result file shows that the refusal stops the
    // whole list.
    writeList(path + "\n" + good + "\n");
    ui.messages.clear();
    EXPECT_EQ(run(), RunOutcome::failed) << refusal.name;
    EXPECT_EQ(ui.boxes().back(), std::string("error Error: ") + refusal.message) << refusal.name;
    EXPECT_EQ(testing::readFile(path), before) << refusal.name;
    EXPECT_FALSE(exists(std::string(refusal.name) + ".out")) << refusal.name;
    EXPECT_FALSE(exists("good.out")) << refusal.name;
  }
}

TEST_F(BatchRun, WeightsTheAnalysisCannotHoldAreRefusedBeforeAnyScore) {
  // Item 7 is a scale item of weights 0, 1, 2, 3; with the other items the
  // highest total score is 12 more than its largest weight, the lowest 0.
  const std::string tooFarApart =
      "The option weights allow total scores more than 2147462 apart, more than the analysis can hold";
  const std::string notFinite = "Item 7 has an option whose weight is not a finite number";
  struct Case {
    const char* name;
    float weight;
    std::string message;  // empty: the project is analysed
  };
  // The limit is 2147462 because totals are held in thousandths, and 2147462000 still fits 32
  // bits. The weight 2147450 gives a highest total of 2147462, just allowed; 2147452 gives
  // 2147464. With -2147452 the item's largest weight is 2, so totals run from -2147452 to 14,
  // which are 2147466 apart.
  const Case cases[] = {
      {"huge", 1e30f, tooFarApart},
      {"hugeNegative", -1.7e38f, tooFarApart},
      {"infinite", std::numeric_limits<float>::infinity(), notFinite},
      {"nan", std::numeric_limits<float>::quiet_NaN(), notFinite},
      {"justInside", 2147450.0f, ""},
      {"justOutside", 2147452.0f, tooFarApart},
      {"negativeJustOutside", -2147452.0f, tooFarApart},
  };
  for (const Case& c : cases) {
    ProjectPlan plan = testing::mixedProject(6, 3, 300, "");
    plan.items[6].options[3].weight = c.weight;
    const std::string path = addProject(c.name, plan);
    const std::string before = file(std::string(c.name) + ".qv");
    writeList(path + "\n");
    ui.messages.clear();
    // Such a weight may raise the run's yes-no questions; they get yes, so that the outcome
    // depends on the weight check alone.
    ui.yesNoAnswers.assign(5, true);
    if (c.message.empty()) {
      EXPECT_EQ(run(), RunOutcome::finished) << c.name;
      EXPECT_TRUE(header(std::string(c.name) + ".qv").resultsPresent) << c.name;
      continue;
    }
    EXPECT_EQ(run(), RunOutcome::failed) << c.name;
    EXPECT_EQ(ui.boxes().back(), "error Error: " + c.message) << c.name;
    EXPECT_EQ(file(std::string(c.name) + ".qv"), before) << c.name;
    EXPECT_FALSE(exists(std::string(c.name) + ".out")) << c.name;
    EXPECT_FALSE(exists(std::string(c.name) + ".prb")) << c.name;
  }
}

TEST_F(BatchRun, StandardErrorsBeyondThirtyTwoBitsAreRefusedBeforeAnyCurve) {
  // Display values out to 5 expect a ten-thousandth of an examinee each, and
  // a narrow kernel leaves them alone: a scale item weighted 100,000 could
  // then have standard errors of about 5e9 thousandths.
  ProjectPlan plan = testing::mixedProject(6, 3, 300, "");
  plan.items[6].options[3].weight = 100000.0f;
  writeList(addProject("a", plan) + "\n");
  const std::string before = file("a.qv");
  // 101 values from -5 to 5 lie 0.1 apart, twice the smoothing of 0.05. The 5e9 thousandths
  // reckoned above exceed the 32-bit maximum of 2147483647.
  ui.options.texts = {"101", "0.05", "-5", "5"};
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(),
            "error Error: Standard errors of the expected item scores would be larger than the analysis "
            "can hold; narrow the limits, raise the smoothing parameter or lower the option weights.");
  EXPECT_EQ(file("a.qv"), before);
  EXPECT_FALSE(exists("a.out"));

  // The same project on the default display values is analysed.
  ui.options.texts = defaultOptionTexts();
  ui.yesNoAnswers.assign(5, true);
  EXPECT_EQ(run(), RunOutcome::finished);
}

TEST_F(BatchRun, TruncatedOptionsAreRefused) {
  const std::string path = addProject("a");
  const std::string bytes = file("a.qv");
  // The options stand at the end of the file, so header and items can still be read and the
  // failure falls in the options.
  testing::writeFile(path, bytes.substr(0, bytes.size() - 100));
  writeList(path + "\n");
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: Unable to open inpfile in QVOptions::fileget");
}

TEST_F(BatchRun, MissingProjectAsksAgainAndALeadingBlankGivesAnEmptyPath) {
  // The path ends at the first blank, so a blank in front leaves nothing before it.
  writeList(" " + addProject("a") + "\n");
  // One retry only: after it fails as well, the next retry box ends in a cancel.
  ui.retryPaths = {dir.file("nothing.qv")};
  EXPECT_EQ(run(), RunOutcome::cancelled);
  EXPECT_EQ(ui.boxes()[1], "retry Input file error: Unable to open file ");
  EXPECT_EQ(ui.boxes()[2], "retry Input file error: Unable to open file " + dir.file("nothing.qv"));
  EXPECT_EQ(ui.progress.back(), 0);
}

// A list file in a folder of its own that names its project, and the
// project its data and result files, relatively; the run starts in another
// folder. Taken from the list file's folder, the names find the files and
// the results land beside them; taken from the current directory they find
// nothing there.
TEST_F(BatchRun, RelativeNamesAreTakenFromTheFolderTheInterfaceSays) {
  fs::create_directory(dir.file("data"));
  fs::create_directory(dir.file("elsewhere"));
  ProjectPlan plan = testing::mixedProject(6, 3, 300, "neuro");
  testing::writeFile(dir.file("data/neuro.qv"), testing::projectBytes(plan));
  testing::writeFile(dir.file("data/neuro.exo"), testing::simulateAnswers(plan.items, 300, 7));
  testing::writeFile(dir.file("data/list.txt"), "neuro.qv\n");
  // From here on the current directory is an empty folder, so a name resolved against it finds
  // nothing and a stray result file would show.
  const testing::InDirectory inElsewhere(dir.file("elsewhere"));

  // With the interface's folder first, then without; the first pass leaves its results in data,
  // which the second must not reach.
  for (const bool fromListFolder : {true, false}) {
    // Hides the fixture's member of the same name, so each pass begins with no recorded messages.
    testing::ScriptedInterface ui;
    ui.listPath = dir.file("data/list.txt");
    ui.listFolderNames = fromListFolder;
    AnalysisSettings settings;
    if (fromListFolder) {
      EXPECT_EQ(runBatch(ui, settings), RunOutcome::finished);
      EXPECT_EQ(ui.messages[1], "path " + dir.file("data/neuro.qv"));
      EXPECT_EQ(ui.boxes().back(), finished);
      EXPECT_TRUE(exists("data/neuro.out"));
      EXPECT_TRUE(exists("data/neuro.prb"));
      EXPECT_TRUE(header("data/neuro.qv").resultsPresent);
    } else {
      EXPECT_EQ(runBatch(ui, settings), RunOutcome::cancelled);
      EXPECT_EQ(ui.boxes()[1], "retry Input file error: Unable to open file neuro.qv");
    }
    EXPECT_TRUE(fs::is_empty(dir.file("elsewhere"))) << fromListFolder;
  }
}

TEST_F(BatchRun, MissingDataFileAsksAgainUnderItsOwnCaption) {
  writeList(addProject("a") + "\n");
  // The project header still names a.exo; only the retry answer leads to the moved file.
  fs::rename(dir.file("a.exo"), dir.file("elsewhere.exo"));
  ui.retryPaths = {dir.file("elsewhere.exo")};
  EXPECT_EQ(run(), RunOutcome::finished);
  EXPECT_EQ(ui.boxes()[1], "retry (stop) Data file error: Unable to open file " + dir.file("a.exo"));
  EXPECT_EQ(ui.boxes()[2], finished);
}

TEST_F(BatchRun, DataProblems) {
  const std::string path = addProject("a");
  writeList(path + "\n");
  const std::string answers = file("a.exo");

  testing::writeFile(dir.file("a.exo"), answers.substr(0, answers.size() - 1));
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(),
            "error Error: Data file " + dir.file("a.exo") + " holds fewer answers than the project header says");

  // Everybody gives the same answers: no variation in the scores.
  testing::writeFile(dir.file("a.exo"), std::string(answers.size(), '0'));
  // The length is right this time, so the run gets past the count of answers and stops at the
  // scores, which are all equal.
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: There is no variation in test scores");
  EXPECT_FALSE(exists("a.out"));
}

TEST_F(BatchRun, ScoreFileProblems) {
  writeList(addProject("a") + "\n");
  // Stays set for the whole test, so every later run reads a score file.
  ui.options.inputScores = true;
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: Unable to open SCRfile");

  testing::writeFile(dir.file("a.abi"), testing::scoreFileText(std::vector<float>(299, 1.0f)));
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(),
            "error Error: Score file " + dir.file("a.abi") + " has missing or invalid records");

  // Scores from a score file are not checked for variation.
  testing::writeFile(dir.file("a.abi"), testing::scoreFileText(std::vector<float>(300, 4.0f)));
  ui.yesNoAnswers.assign(5, true);
  EXPECT_EQ(run(), RunOutcome::finished);

  // Scores held in thousandths must fit 32 bits, as the weights' totals must.
  std::vector<float> scores(300, 4.0f);
  // One score is enough: -3e6 becomes -3e9 in thousandths, below the 32-bit minimum of
  // -2147483648.
  scores[17] = -3e6f;
  testing::writeFile(dir.file("a.abi"), testing::scoreFileText(scores));
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: Score file " + dir.file("a.abi") +
                                   " holds a score further from 0 than 2147462, more than the analysis can hold");

  ProjectPlan one = testing::mixedProject(3, 0, 1, "");
  writeList(addProject("one", one, 1) + "\n");
  // One record for one examinee, so the score file is in order and the count of examinees is what
  // gets refused.
  testing::writeFile(dir.file("one.abi"), testing::scoreFileText({2.0f}));
  EXPECT_EQ(run(), RunOutcome::failed);
  EXPECT_EQ(ui.boxes().back(), "error Error: Number of examinees is less than 2.");
}

TEST_F(BatchRun, MonotonicityQuestion) {
  // Scores that fall as the answers get better make the expected total fall.
  writeList(addProject("a") + "\n");
  std::vector<float> scores(300);
  for (int e = 0; e < 300; ++e) scores[e] = static_cast<float>(300 - e);
  const std::string answers = file("a.exo");
  std::string sorted;  // examinees ordered so that later ones answer better
  std::vector<std::pair<int, int>> rightCount;
  for (int e = 0; e < 300; ++e) {
    int right = 0;
    // A record is nine characters, one per item, without separators. The first six are the
    // multiple-choice items, and item i has option i % 4 as its right answer.
    for (int i = 0; i < 6; ++i) right += answers[e * 9 + i] == static_cast<char>('0' + i % 4);
    rightCount.push_back({right, e});
  }
  std::stable_sort(rightCount.begin(), rightCount.end());
  // Pairs compare by count, then by examinee number. Moving whole records puts the best answers
  // last, where the scores are lowest.
  for (const auto& [right, e] : rightCount) sorted += answers.substr(e * 9, 9);
  testing::writeFile(dir.file("a.exo"), sorted);
  testing::writeFile(dir.file("a.abi"), testing::scoreFileText(scores));
  ui.options.inputScores = true;
  const std::string before = file("a.qv");

  // No yes-no answer is set, so the interface answers no and the run ends as cancelled.
  EXPECT_EQ(run(), RunOutcome::cancelled);
  EXPECT_EQ(ui.boxes().back(),
            "question Monotonicity Check: Expected score function not monotone.  It is strongly "
            "recommended to stop now, and redo the analyses with a larger smoothing parameter.  The "
            "current value is 0.50.  Do you want to continue?");
  EXPECT_EQ(file("a.qv"), before);
  EXPECT_FALSE(exists("a.out"));
  EXPECT_FALSE(exists("a.prb"));
  EXPECT_EQ(ui.progress.back(), 0);

  ui.yesNoAnswers = {true, true};
  EXPECT_EQ(run(), RunOutcome::finished);
  EXPECT_TRUE(header("a.qv").resultsPresent);
  EXPECT_TRUE(exists("a.prb"));
}

TEST_F(BatchRun, NegativeVarianceQuestion) {
  // An option everybody chooses, of weight 4097: 4097 squared rounds down in
  // single precision, so the item's variance comes out at -1.
  ProjectPlan plan = testing::mixedProject(6, 0, 300, "");
  testing::ItemPlan constant = testing::scaleItem(2);
  // Weight 4097 belongs to option 0, which every examinee is made to choose below. Its square,
  // 16785409, lies above 2^24, where single precision holds even integers only, and becomes
  // 16785408; less the exact square that is -1.
  constant.options[0].weight = 4097.0f;
  plan.items.insert(plan.items.begin(), constant);
  writeList(addProject("a", plan) + "\n");
  std::string answers = file("a.exo");
  // Seven items now make records of seven characters; the new item is first, so its answer is at
  // `e * 7`, and 'a' picks its option 0.
  for (int e = 0; e < 300; ++e) answers[e * 7] = 'a';
  testing::writeFile(dir.file("a.exo"), answers);
  const std::string before = file("a.qv");

  EXPECT_EQ(run(), RunOutcome::cancelled);
  EXPECT_EQ(ui.boxes().back(),
            "question Negative Variance Check: Standard error of expected score function negative, "
            "do you want to continue?");
  // A run stopped before its files are in place leaves none of them.
  EXPECT_FALSE(exists("a.out"));
  EXPECT_FALSE(exists("a.prb"));
  EXPECT_EQ(file("a.qv"), before);

  ui.yesNoAnswers = {true};
  EXPECT_EQ(run(), RunOutcome::finished);
  EXPECT_TRUE(exists("a.prb"));
  EXPECT_TRUE(header("a.qv").resultsPresent);
}

TEST_F(BatchRun, ResultFileThatCannotBeWritten) {
  writeList(addProject("a") + "\n");
  fs::create_directory(dir.file("a.out"));
  const std::string before = file("a.qv");
  EXPECT_EQ(run(), RunOutcome::cancelled);
  EXPECT_EQ(ui.boxes().back(), "question Result File Check: Unable to write file " + dir.file("a.out") +
                                   ", do you want to continue?\n" + dir.file("a.out") + ": a folder is in the way");
  EXPECT_EQ(file("a.qv"), before);

  // Going on, the run finishes, and its last word names what is missing.
  const std::string b = addProject("b");
  fs::create_directory(dir.file("b.prb"));
  writeList(dir.file("a.qv") + "\n" + b + "\n");
  ui.yesNoAnswers = {true, true};
  EXPECT_EQ(run(), RunOutcome::finishedWithMissingFiles);
  EXPECT_TRUE(exists("a.prb"));
  EXPECT_TRUE(header("a.qv").resultsPresent);
  EXPECT_TRUE(header("b.qv").resultsPresent);
  // Missing files are gathered over the whole list, in the order of the projects.
  EXPECT_EQ(ui.boxes().back(), "notice Finished: Analysis of data is finished, but these result files could "
                               "not be written: " + dir.file("a.out") + ", " + dir.file("b.prb"));
}

TEST_F(BatchRun, RunIsReproducible) {
  writeList(addProject("a") + "\n");
  const std::string before = file("a.qv");
  ASSERT_EQ(run(), RunOutcome::finished);
  const std::string firstQv = file("a.qv");
  const std::string firstOut = file("a.out");
  // The first run stored its results in the project file; the second must start from the same
  // bytes for the comparison to mean anything.
  testing::writeFile(dir.file("a.qv"), before);
  ASSERT_EQ(run(), RunOutcome::finished);
  EXPECT_EQ(file("a.qv"), firstQv);
  EXPECT_EQ(file("a.out"), firstOut);
}

}  // namespace
}  // namespace marlowen
