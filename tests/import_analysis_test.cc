// The road of a new user: the shipped CSV of the example project's answers
// imported and analysed as the example project itself is analysed, through
// the library and through the programs as the README shows them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "app/batch_run.h"
#include "import/answer_key.h"
#include "import/import_files.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

const fs::path examples = fs::path(MARLOWEN_SOURCE_DIR) / "examples";

// Analyses the projects listed in `list` with the default options, from `dir`.
void analyse(const fs::path& dir, const std::string& list) {
  testing::InDirectory inside(dir);
  testing::ScriptedInterface ui;
  ui.listPath = list;
  ui.yesNoAnswers.assign(10, true);
  AnalysisSettings settings;
  ASSERT_EQ(runBatch(ui, settings), RunOutcome::finished) << ::testing::PrintToString(ui.boxes());
}

class ImportThenAnalyse : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::directory_entry& entry : fs::directory_iterator(examples / "mathexam")) {
      fs::copy_file(entry.path(), shipped.path() / entry.path().filename());
    }
    analyse(shipped.path(), "list.txt");
  }

  // Imports the shipped CSV as the README does, into `imported` with the
  // relative base "mathexam", and analyses the new project.
  void importAndAnalyse(const std::string& itemTable, const std::string& title, const std::string& subtitle) {
    ImportJob job;
    job.rawPath = (examples / "mathexam.csv").string();
    job.base = "mathexam";
    job.itemTablePath = itemTable;
    job.request.idColumns = {"student"};
    job.request.key = keyFromText("1111111111111", "--key");
    job.request.title = title;
    job.request.subtitle = subtitle;
    ImportProblems problems;
    {
      testing::InDirectory inside(imported.path());
      const ImportOutcome outcome = runImport(job, problems);
      ASSERT_TRUE(outcome.written) << problems.text() << outcome.failure;
    }
    EXPECT_EQ(problems.errorCount(), 0u);
    analyse(imported.path(), "mathexam.txt");
  }

  std::string shippedFile(const std::string& name) const { return testing::readFile(shipped.path() / name); }
  std::string importedFile(const std::string& name) const { return testing::readFile(imported.path() / name); }

  testing::TempDir shipped;
  testing::TempDir imported;
};

TEST_F(ImportThenAnalyse, GivesTheQuantileFileOfTheShippedProject) {
  importAndAnalyse("", "mathexam.csv", "");
  EXPECT_EQ(importedFile("mathexam.exo"), shippedFile("mathexam.exo"));
  const std::string out = importedFile("mathexam.out");
  EXPECT_FALSE(out.empty());
  EXPECT_TRUE(out == shippedFile("mathexam.out"));
}

// With the item table that orders the options as the shipped project does
// and names them, and its titles, every result is the same.
TEST_F(ImportThenAnalyse, WithTheItemTableGivesEveryResultOfTheShippedProject) {
  importAndAnalyse((examples / "mathexam-items.csv").string(), "psychotools MathExam14W: 13 exam tasks solved or not",
                   "first 389 students");
  EXPECT_TRUE(importedFile("mathexam.out") == shippedFile("mathexam.out"));
  EXPECT_EQ(testing::withoutClockLine(importedFile("mathexam.prb")), testing::withoutClockLine(shippedFile("mathexam.prb")));
}

struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs `command` with the shell in `dir`.
Ran run(const fs::path& dir, const std::string& command) {
  const std::string line = "cd '" + dir.string() + "' && " + command + " > stdout.txt 2> stderr.txt";
  const int status = std::system(line.c_str());
  Ran ran;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.out = testing::readFile(dir / "stdout.txt");
  ran.err = testing::readFile(dir / "stderr.txt");
  return ran;
}

// The programs as the README shows them: the printed command works as
// printed, and the exit statuses say how the import ended.
TEST(ImportProgram, PrintsACommandThatAnalysesTheProject) {
  testing::TempDir dir;
  fs::create_directory(dir.path() / "try");
  const std::string import = std::string(MARLOWEN_IMPORT_PROGRAM) + " --id-columns student --key 1111111111111 '" +
                             (examples / "mathexam.csv").string() + "' try/mathexam";
  Ran ran = run(dir.path(), import);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, (examples / "mathexam.csv").string() +
                        ":1:20: warning: 1 item label was shortened to the 8 characters a project holds "
                        "(\"elasticity\" became \"elastici\"): blanks and punctuation dropped, then cut, with a "
                        "number at the end where two would be the same; the full labels are in "
                        "try/mathexam-labels.csv\n");
  const std::string prompt = "Analyse the project with:\n  ";
  const std::size_t at = ran.out.find(prompt);
  ASSERT_NE(at, std::string::npos) << ran.out;
  const std::string command = ran.out.substr(at + prompt.size(), ran.out.size() - at - prompt.size() - 1);
  EXPECT_TRUE(command.ends_with("/marlowen-batch try/mathexam.txt")) << command;

  ran = run(dir.path(), command + " --yes");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(fs::exists(dir.path() / "try/mathexam.out"));
  EXPECT_TRUE(fs::exists(dir.path() / "try/mathexam.prb"));
  // The examinee file names the students by the ids the import kept.
  ran = run(dir.path(), command + " --yes --examinee-scores");
  EXPECT_EQ(ran.status, 0) << ran.err;
  const std::string examinees = testing::readFile(dir.path() / "try/mathexam-examinees.csv");
  EXPECT_TRUE(examinees.starts_with("student,examinee,score,rank,")) << examinees.substr(0, 200);
  EXPECT_NE(examinees.find("\n389,389,"), std::string::npos);
#ifdef MARLOWEN_REPORT_PROGRAM
  // The report prints its one line and nothing else, also outside a login
  // session, where Qt would note that it has no runtime folder.
  ran = run(dir.path(), std::string("env -u XDG_RUNTIME_DIR ") + MARLOWEN_REPORT_PROGRAM + " try/mathexam.qv");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_TRUE(ran.out.starts_with("Report written to try/mathexam-report/index.html")) << ran.out;
#endif

  // The project is there now: without --force nothing is replaced.
  const std::string analysed = testing::readFile(dir.path() / "try/mathexam.qv");
  ran = run(dir.path(), import);
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("already exist; give --force to replace them"), std::string::npos) << ran.err;
  EXPECT_EQ(testing::readFile(dir.path() / "try/mathexam.qv"), analysed);
  ran = run(dir.path(), import + " --force");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(testing::readFile(dir.path() / "try/mathexam.qv"), analysed);

  testing::writeFile(dir.path() / "bad.csv", "q1,q2\nA,B\nB,\x01\n");
  ran = run(dir.path(), std::string(MARLOWEN_IMPORT_PROGRAM) + " --type scale bad.csv bad");
  EXPECT_EQ(ran.status, 1);
  EXPECT_TRUE(ran.err.starts_with("bad.csv:3:3: item \"q2\": the answer \\x01 is a control character")) << ran.err;
  EXPECT_EQ(ran.out, "");
  EXPECT_FALSE(fs::exists(dir.path() / "bad.qv"));

  ran = run(dir.path(), std::string(MARLOWEN_IMPORT_PROGRAM) + " bad.csv");
  EXPECT_EQ(ran.status, 2);
}

}  // namespace
}  // namespace marlowen
