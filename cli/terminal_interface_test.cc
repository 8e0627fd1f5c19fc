/*
 * Drives the terminal interface through string streams, so that typed answers, messages and
 * progress can be compared as plain text. Most tests build a Terminal, which joins the three
 * streams to an interface, call the interface as a run would, and then read what arrived on `out`
 * or `err`. Whether a terminal is present is only a flag in the setup, so both cases run without a
 * real one.
 */
#include "cli/terminal_interface.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marlowen {
namespace {

// The streams are declared before `ui` because members are initialised in that order and the
// interface keeps references to them.
struct Terminal {
  std::istringstream in;
  std::ostringstream out, err;
  TerminalInterface ui;
  // `interactive` describes the input alone. The output counts as no terminal, and progress keeps
  // its default of being shown.
  Terminal(QuestionPolicy policy, bool interactive, const std::string& typed = "")
      : in(typed), ui({"list.txt", {}, policy, interactive, false}, in, out, err) {}
};

TEST(TerminalInterface, MessageBoxesPrintCaptionAndText) {
  Terminal t(QuestionPolicy::ask, false);
  t.ui.showError("File is not a .qv file");
  t.ui.showNotice("Analysis of data is finished", "Finished");
  EXPECT_EQ(t.err.str(), "Error: File is not a .qv file\nFinished: Analysis of data is finished\n");
  EXPECT_EQ(t.ui.chooseListFile("Text files (*.txt)", "*.txt", "x"), "list.txt");
}

TEST(TerminalInterface, QuestionsFollowThePolicyOrTheTerminal) {
  struct Case {
    QuestionPolicy policy;
    bool interactive;
    std::string typed;
    bool answer;
  };
  // A fixed policy wins over typed text: `no` returns false although "y" is waiting. "maybe" is
  // asked again until "y" arrives, and the last case meets the end of input, which counts as No.
  for (const Case& c : {Case{QuestionPolicy::yes, false, "", true},
                        Case{QuestionPolicy::no, true, "y\n", false},
                        Case{QuestionPolicy::ask, false, "y\n", false},
                        Case{QuestionPolicy::ask, true, "maybe\ny\n", true},
                        Case{QuestionPolicy::ask, true, "n\n", false},
                        Case{QuestionPolicy::ask, true, "", false}}) {
    Terminal t(c.policy, c.interactive, c.typed);
    EXPECT_EQ(t.ui.askYesNo("Go on?", "Monotonicity Check"), c.answer) << c.typed;
    const bool byDefault = c.policy == QuestionPolicy::ask && !c.interactive;
    // 27 characters are exactly the caption, question and line break, which cuts off the prompts
    // that follow on a terminal. The message with the note has 98, so a limit of 100 takes it
    // whole.
    EXPECT_EQ(t.err.str().substr(0, byDefault ? 100 : 27),
              byDefault ? "Monotonicity Check: Go on? (answered No: no terminal to ask; --yes or --no answers this "
                          "question)\n"
                        : "Monotonicity Check: Go on?\n");
  }
}

TEST(TerminalInterface, RetryAsksForAnotherPathOnlyOnATerminal) {
  // Even the policy `yes` does not accept a retry, and the waiting line goes unused because the
  // input is no terminal.
  Terminal piped(QuestionPolicy::yes, false, "other.qv\n");
  EXPECT_FALSE(piped.ui.askRetry("Unable to open file a.qv", "Input file error", MessageIcon::information));
  EXPECT_EQ(piped.err.str(), "Input file error: Unable to open file a.qv\n");

  // The first line answers the first retry; the empty second line cancels the next one.
  Terminal typed(QuestionPolicy::ask, true, "other.qv\n\n");
  EXPECT_TRUE(typed.ui.askRetry("Unable to open file a.qv", "Input file error", MessageIcon::information));
  EXPECT_EQ(typed.ui.chooseFileAgain(), "other.qv");
  EXPECT_FALSE(typed.ui.askRetry("Unable to open file other.qv", "Input file error", MessageIcon::information));
}

TEST(TerminalInterface, RetryDetailFollowsTheText) {
  Terminal t(QuestionPolicy::ask, false);
  EXPECT_FALSE(t.ui.askRetryWithDetail("Unable to open file b.qv", "line 2 of list.txt; looked for in /data",
                                       "Input file error", MessageIcon::information));
  EXPECT_EQ(t.err.str(), "Input file error: Unable to open file b.qv (line 2 of list.txt; looked for in /data)\n");
}

TEST(TerminalInterface, SummaryNamesEachProjectsFilesAndTheReportCommand) {
  Terminal t(QuestionPolicy::ask, false);
  EXPECT_EQ(t.ui.resultSummary("marlowen-report"), "");
  // The space in the name forces quotes in the command but not in the list of files.
  t.ui.projectDone("my exam.qv", {"exam.out", "exam.prb"}, true);
  EXPECT_EQ(t.ui.resultSummary("bin/marlowen-report"),
            "Result files of my exam.qv: exam.out, exam.prb\nMake its report with: bin/marlowen-report 'my exam.qv'\n");
  // A second project changes the wording of the last line, while the command still names the first
  // one with results.
  t.ui.projectDone("b.qv", {}, true);
  EXPECT_EQ(t.ui.resultSummary("marlowen-report"),
            "Result files of my exam.qv: exam.out, exam.prb\nResult files of b.qv: none\n"
            "Make a project's report with: marlowen-report 'my exam.qv'\n");
}

// A project without analysis results (one whose groups alone were compared)
// has no report: the command names the first that has one, if any.
TEST(TerminalInterface, ReportCommandOnlyForAProjectWithResults) {
  Terminal t(QuestionPolicy::ask, false);
  t.ui.projectDone("raw.qv", {"raw-groups-items.csv"}, false);
  EXPECT_EQ(t.ui.resultSummary("marlowen-report"), "Result files of raw.qv: raw-groups-items.csv\n");
  t.ui.projectDone("done.qv", {"done-groups-items.csv"}, true);
  EXPECT_EQ(t.ui.resultSummary("marlowen-report"),
            "Result files of raw.qv: raw-groups-items.csv\nResult files of done.qv: done-groups-items.csv\n"
            "Make a project's report with: marlowen-report done.qv\n");
}

TEST(TerminalInterface, WithoutATerminalOneLinePerFinishedProject) {
  Terminal t(QuestionPolicy::ask, false);
  for (const char* path : {"a.qv", "b.qv"}) {
    t.ui.showProjectPath(path);
    // Position 10 of the second project moves the progress away from 100, so its own 100 prints a
    // line again.
    for (int position : {10, 30, 40, 50, 60, 70, 80, 90, 100}) t.ui.setProgress(position);
  }
  // Going back to 0 must add nothing when the output is no terminal.
  t.ui.setProgress(0);
  EXPECT_EQ(t.out.str(), "Analysed a.qv\nAnalysed b.qv\n");
}

TEST(TerminalInterface, HiddenProgressLeavesTheOutputToTheRun) {
  for (const bool outputIsTerminal : {false, true}) {
    std::istringstream in;
    std::ostringstream out, err;
    TerminalInterface ui({"list.txt", {}, QuestionPolicy::ask, false, outputIsTerminal, false}, in, out, err);
    ui.showProjectPath("a.qv");
    for (int position : {10, 30, 40, 70, 100, 0}) ui.setProgress(position);
    // An error closes an open bar with a line break on `out`; as none was drawn, `out` has to stay
    // empty here too.
    ui.showError("Unable to read file a.exo");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Error: Unable to read file a.exo\n");
  }
}

}  // namespace
}  // namespace marlowen
