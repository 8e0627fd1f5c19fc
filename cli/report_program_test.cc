/*
 * Runs the whole report program inside the test process and checks its exit status, its two output
 * streams and the folder it writes. The tests build small projects in a temporary folder, or
 * analyse a copy of the shipped example, then call the program through one helper with the
 * arguments a user would type. Messages are mostly compared whole, so a change of wording in the
 * program shows up here. Several tests run the program more than once on the same project,
 * changing the files beside it in between, so the order of their steps matters.
 */
#include "cli/report_program.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <sstream>

#include "app/batch_run.h"
#include "app/group_comparison_run.h"
#include "cli/program_style.h"
#include "project/companion_files.h"
#include "project/project_file.h"
#include "report/report_folder.h"
#include "tests/support/analysed_project.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// What one run left: its exit status and the whole text of both streams.
struct Ran {
  int status;
  std::string out;
  std::string err;
};

// The program name carries no folder, so the analysis command suggested in a refusal starts with
// plain marlowen-batch. The streams are read only after the run has returned.
Ran runProgram(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = runReportProgram("marlowen-report", arguments, out, err);
  return {status, out.str(), err.str()};
}

TEST(ReportCommandLine, UsageErrorsAreOneLine) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {}, {"a.qv", "--scale", "logit"}, {"a.qv", "b.qv"}, {"a.qv", "--pages"}}) {
    const Ran ran = runProgram(arguments);
    EXPECT_EQ(ran.status, exitUsage);
    EXPECT_TRUE(ran.err.starts_with("marlowen-report: ")) << ran.err;
    EXPECT_NE(ran.err.find("\nRun marlowen-report --help for more information.\n"), std::string::npos) << ran.err;
  }
  // The parser answers this itself and hands back a status, so no report is started.
  const Ran version = runProgram({"--version"});
  EXPECT_EQ(version.status, exitFinished);
  EXPECT_EQ(version.out, "marlowen-report " + std::string(marlowenVersion()) + "\n");
}

// A project named without a folder gives a report folder without one, relative to the current
// folder.
TEST(ReportCommandLine, DefaultFolderBesideTheProject) {
  EXPECT_EQ(defaultReportFolder("exams/maths.qv"), fs::path("exams/maths-report"));
  EXPECT_EQ(defaultReportFolder("maths.qv"), fs::path("maths-report"));
}

// A project that cannot be reported on is refused with the file and the
// reason, in words that name no part of the program, and nothing is written.
TEST(ReportProgram, RefusesWithoutWritingAnything) {
  const testing::TempDir dir;
  testing::ProjectPlan notAnalysed = testing::mixedProject(2, 1, 10, "");
  // The plan differs from the whole project below in this field only, which is why its first item
  // offset can be used to cut that project's bytes.
  notAnalysed.resultsPresent = 0;
  testing::writeFile(dir.file("plain.qv"), testing::projectBytes(notAnalysed));
  testing::writeFile(dir.file("other.qv"), "Some other file entirely");
  const std::string whole = testing::projectBytes(testing::mixedProject(2, 1, 10, ""));
  // Ends 100 bytes before the first item, so still inside the header.
  testing::writeFile(dir.file("short.qv"), whole.substr(0, testing::firstItemOffset(notAnalysed) - 100));
  // Ends 900 bytes after the start of the first item. That is past item 1 and inside item 2, whose
  // index 1 the message counts from one.
  testing::writeFile(dir.file("cut.qv"), whole.substr(0, testing::firstItemOffset(notAnalysed) + 900));
  testing::ProjectPlan old = testing::mixedProject(2, 1, 10, "");
  old.versionMinor = 315;
  testing::writeFile(dir.file("old.qv"), testing::projectBytes(old));
  fs::create_directory(dir.path() / "folder.qv");
  const fs::path folder = fs::canonical(dir.path());
  // Each message is the text that follows the project's path and a colon. The suggested command
  // for plain.qv is expected unquoted, so the temporary path must hold nothing the shell would
  // need quoted.
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {"plain.qv", "the project holds no analysis results; analyse it first with: marlowen-batch " +
                       (folder / "plain.qv").string()},
      {"other.qv", "not a project file: it does not begin with a project file's identification text"},
      {"missing.qv", "no such file (looked for in " + folder.string() + ")"},
      {"folder.qv", "it is a folder, not a project file"},
      {"short.qv", "a damaged project file: it ends inside its header"},
      {"cut.qv", "a damaged project file: it ends inside item 2"},
      {"old.qv", "a project file of a version older than the analysis reads"},
  };
  for (const auto& c : cases) {
    const std::string project = (folder / c.name).string();
    // Once with the default folder and once with a named one. Both lie in the project's own
    // folder, so both runs take the project lock before they refuse.
    for (const bool outOption : {false, true}) {
      std::vector<std::string> arguments = {project};
      if (outOption) arguments.insert(arguments.end(), {"--out", dir.file("out"), "--pdf"});
      const Ran ran = runProgram(arguments);
      EXPECT_EQ(ran.status, exitError) << c.name;
      EXPECT_EQ(ran.err, "marlowen-report: " + project + ": " + c.message + "\n");
      EXPECT_EQ(ran.out, "");
    }
  }
  // Five files and one folder were made above, and those six names must be all that is left: no
  // report folder, no lock file and no missing.qv. A directory is listed in no fixed order, hence
  // the sort.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"cut.qv", "folder.qv", "old.qv", "other.qv", "plain.qv", "short.qv"}));
}

TEST(ReportProgram, WritesTheReportOfAnAnalysedProject) {
  const testing::TempDir dir;
  // Three items of one kind and two of the other, so item 5 is the last. The 17 plots expected
  // below fit seven for the whole test and two for each of the five items.
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "maths", testing::mixedProject(3, 2, 300, ""), 300);

  const Ran ran = runProgram({project});
  EXPECT_EQ(ran.status, exitFinished) << ran.err;
  const fs::path folder = dir.path() / "maths-report";
  EXPECT_EQ(ran.out, "Report written to " + (folder / "index.html").string() + " (17 plots, 12 tables)\n");
  // An empty error stream also shows that the item statistics were made, since leaving them out
  // gives a warning.
  EXPECT_EQ(ran.err, "");
  EXPECT_TRUE(fs::exists(folder / "plots" / "item-005-score.svg"));
  // PNG copies and the PDF appear only when asked for, as in the second run below.
  EXPECT_FALSE(fs::exists(folder / "plots" / "item-005-score.png"));
  EXPECT_TRUE(fs::exists(folder / "plots" / "score-distribution.svg"));
  EXPECT_TRUE(fs::exists(folder / "tables" / "parameters.csv"));
  EXPECT_TRUE(testing::readFile(folder / "tables" / "item-statistics.csv").starts_with("item,item_name,item_label,"));
  EXPECT_TRUE(testing::readFile(folder / "tables" / "option-statistics.csv").starts_with("item,item_name,item_label,"));
  EXPECT_NE(testing::readFile(folder / "index.html").find("<th>Cronbach's alpha</th>"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "report.pdf"));

  const fs::path elsewhere = dir.path() / "elsewhere";
  const Ran arc = runProgram({project, "--out", elsewhere.string(), "--scale", "arc", "--pdf", "--png"});
  EXPECT_EQ(arc.status, exitFinished) << arc.err;
  EXPECT_TRUE(fs::exists(elsewhere / "report.pdf"));
  EXPECT_TRUE(fs::exists(elsewhere / "plots" / "item-005-score.png"));
  // The page names the scale in words, so this shows that --scale reached the report and not just
  // the parser.
  EXPECT_NE(testing::readFile(elsewhere / "index.html").find("<td>Arc length</td>"), std::string::npos);
}

// Without the answers, or the scores asked for, the report leaves out the
// item statistics and says why; it is written all the same.
TEST(ReportProgram, ReportsWithoutItemStatisticsWhenTheAnswersAreMissing) {
  const testing::TempDir dir;
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "maths", testing::mixedProject(2, 1, 200, ""), 200);
  // The expected paths are full ones although neither file is there to be found. They come from
  // the base name stored in the project, which is returned unchanged when no file matches.
  const struct {
    std::vector<std::string> options;
    std::string missing;
  } cases[] = {
      {{"--input-scores"}, "Unable to read score file " + dir.file("maths.abi")},
      {{}, "Unable to read file " + dir.file("maths.exo")},
  };
  for (const auto& c : cases) {
    // Only the case without options needs the data file gone. With --input-scores the run already
    // stops at the score file, before the responses are analysed.
    if (c.options.empty()) fs::remove(dir.file("maths.exo"));
    std::vector<std::string> arguments = {project};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Ran ran = runProgram(arguments);
    EXPECT_EQ(ran.status, exitFinished);
    EXPECT_EQ(ran.err, "marlowen-report: warning: no item statistics: " + c.missing + "\n");
    // The run without statistics has fewer plots and tables but still finishes. Twelve plots fit
    // two for each of the three items and six for the whole test.
    EXPECT_NE(ran.out.find("(12 plots, 8 tables)"), std::string::npos) << ran.out;
    // The second run replaces the first one's report without --force, so the page read here is its
    // own.
    EXPECT_NE(testing::readFile(dir.path() / "maths-report" / "index.html").find("No item statistics: " + c.missing),
              std::string::npos);
  }
}

// The labels table the import writes beside a project names its items and
// options in every part of the report, the item analysis too; one that does
// not fit is left aside.
TEST(ReportProgram, ShowsTheFullLabelsOfTheLabelsTable) {
  const testing::TempDir dir;
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "maths", testing::mixedProject(3, 2, 300, ""), 300);
  ProjectRecords records;
  ASSERT_TRUE(readProject(project, ProjectAccess::readOnly, records).ok());
  std::vector<ItemText> texts;
  // The options of all items stand in one list, item after item, so this position runs on and is
  // not set back for the next item.
  std::size_t option = 0;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    ItemText& text = texts.emplace_back();
    // The comma makes the label a quoted field in the CSV tables, which is why the searches in
    // them below include the quotation marks.
    text.label = "Reason " + std::to_string(i + 1) + ": the task, in full";
    for (int k = 0; k < records.items[i].optionCount; ++k) {
      const char code = records.options[option++].code;
      text.options.push_back({code, "strongly agree with " + std::string(1, code), std::string(1, code)});
    }
  }
  std::ostringstream table;
  writeLabelsTable(table, texts);
  // The name is the project's own with -labels.csv in place of .qv; the report looks for it there
  // without being told.
  testing::writeFile(dir.file("maths-labels.csv"), table.str());

  Ran ran = runProgram({project, "--pdf"});
  ASSERT_EQ(ran.status, exitFinished) << ran.err;
  // A table that did not fit would be refused with a warning here, and the project's own labels
  // shown.
  EXPECT_EQ(ran.err, "");
  const fs::path folder = dir.path() / "maths-report";
  const std::string pdfBytes = testing::readFile(folder / "report.pdf");
  QPDF pdf;
  // QPDF reads from this memory without copying it, so pdfBytes must outlive pdf. Declaring it
  // first sees to that.
  pdf.processMemoryFile("report.pdf", pdfBytes.data(), pdfBytes.size());
  std::vector<QPDFOutlineObjectHelper> outline = QPDFOutlineDocumentHelper(pdf).getTopLevelOutlines();
  ASSERT_EQ(outline.size(), 3u + records.items.size());
  // Three entries for the report's general parts come before the items, so item 5 is at index 3 +
  // 4 = 7.
  EXPECT_EQ(outline[3 + 4].getTitle(), "Item 5: Reason 5: the task, in full");
  EXPECT_NE(testing::readFile(folder / "tables" / "curves.csv")
                .find(",\"Reason 2: the task, in full\",1,strongly agree with "),
            std::string::npos);
  const std::string parameters = testing::readFile(folder / "tables" / "parameters.csv");
  EXPECT_NE(parameters.find("\"Reason 2: the task, in full\""), std::string::npos) << parameters.substr(0, 400);
  // Item 2's first option, whose label ends in its code.
  EXPECT_NE(parameters.find(",strongly agree with " + std::string(1, texts[1].options[0].code) + ","),
            std::string::npos);
  const std::string page = testing::readFile(folder / "index.html");
  EXPECT_NE(page.find("Item 5: Reason 5: the task, in full"), std::string::npos);
  EXPECT_NE(page.find("<td>strongly agree with "), std::string::npos);  // an item's answers
  EXPECT_NE(testing::readFile(folder / "tables" / "item-statistics.csv").find("\"Reason 2: the task, in full\""),
            std::string::npos);
  EXPECT_NE(testing::readFile(folder / "tables" / "option-statistics.csv").find(",strongly agree with "),
            std::string::npos);
  // The labels are found in the SVG because its texts are kept as text.
  EXPECT_NE(testing::readFile(folder / "plots" / "item-001-options.svg").find("strongly agree with"),
            std::string::npos);

  // A well-formed table with a single option row, too few for the project. It costs a warning, not
  // the report.
  testing::writeFile(dir.file("maths-labels.csv"), "item,item_label,code,option_label,value\n1,a,A,b,A\n");
  ran = runProgram({project});
  ASSERT_EQ(ran.status, exitFinished) << ran.err;
  EXPECT_NE(ran.err.find("maths-labels.csv has 1 option rows; the project has "), std::string::npos) << ran.err;
  // The page was written again with the project's own labels; a label left from the first run
  // would be found here.
  EXPECT_EQ(testing::readFile(folder / "index.html").find("Reason 5"), std::string::npos);
}

// The shipped example, analysed: a title page, the test score's statistics
// and the items table on two pages, the seven plots of the whole test two to
// a page, then the 13 tasks two pages each (plots, then answers and
// options); the outline leads to every task's first page.
TEST(ReportProgram, PdfOfTheShippedExample) {
  const testing::TempDir dir;
  // The analysis stores its results in the project, so it is run on a copy and the source tree
  // stays as it is.
  for (const auto& entry : fs::directory_iterator(fs::path(MARLOWEN_SOURCE_DIR) / "examples" / "mathexam")) {
    fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  }
  {
    // The list is named by a relative path, so the batch run has to start in the copied folder.
    // The report below takes the project by its full path.
    testing::InDirectory inside(dir.path());
    testing::ScriptedInterface ui;
    ui.listPath = "list.txt";
    ui.yesNoAnswers.assign(10, true);
    AnalysisSettings settings;
    ASSERT_EQ(runBatch(ui, settings), RunOutcome::finished) << ::testing::PrintToString(ui.boxes());
  }
  const Ran ran = runProgram({dir.file("mathexam.qv"), "--pdf"});
  ASSERT_EQ(ran.status, exitFinished) << ran.err;

  const std::string bytes = testing::readFile(dir.path() / "mathexam-report" / "report.pdf");
  QPDF pdf;
  pdf.processMemoryFile("report.pdf", bytes.data(), bytes.size());
  const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
  // The seven plots at two to a page need four pages, the last half filled, so the sum is 1 + 2 +
  // 4 + 26 = 33.
  EXPECT_EQ(pages.size(), 1u + 2u + 4u + 2u * 13u);
  std::vector<std::pair<std::string, int>> outline;
  for (QPDFOutlineObjectHelper& entry : QPDFOutlineDocumentHelper(pdf).getTopLevelOutlines()) {
    // A destination names a page object, not a page number, so the page is found by comparing
    // object identities. An entry that leads to no page keeps -1 and fails the checks below.
    int page = -1;
    for (std::size_t k = 0; k < pages.size(); ++k) {
      if (pages[k].getObjectHandle().getObjGen() == entry.getDestPage().getObjGen()) page = static_cast<int>(k);
    }
    outline.emplace_back(entry.getTitle(), page);
  }
  ASSERT_EQ(outline.size(), 3u + 13u);
  using Entry = std::pair<std::string, int>;
  // Pages count from 0 here: the title is page 0, the items table pages 1 and 2, the plots of the
  // whole test pages 3 to 6.
  EXPECT_EQ(outline[0], Entry("Analysis", 0));
  EXPECT_EQ(outline[1], Entry("Items", 1));
  EXPECT_EQ(outline[2], Entry("The whole test", 3));
  for (int task = 1; task <= 13; ++task) {
    EXPECT_TRUE(outline[static_cast<std::size_t>(2 + task)].first.starts_with("Item " + std::to_string(task) + ":"))
        << outline[static_cast<std::size_t>(2 + task)].first;
    // Task 1 starts on page 5 + 2 = 7, right after the plots, and task 13 on page 5 + 26 = 31,
    // which leaves page 32 for its second half.
    EXPECT_EQ(outline[static_cast<std::size_t>(2 + task)].second, 5 + 2 * task);
  }
}

// The tables of marlowen-batch --compare-groups beside the project show in
// the report, a plot per item and a section; --groups requires them.
TEST(ReportProgram, ShowsTheGroupComparison) {
  const testing::TempDir dir;
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "maths", testing::mixedProject(3, 2, 300, ""), 300);
  // Nothing has compared the groups yet. Asking for them is then an error, where a run without the
  // option would simply leave them out.
  Ran ran = runProgram({project, "--groups"});
  EXPECT_EQ(ran.status, exitError);
  EXPECT_EQ(ran.err, "marlowen-report: " + project + ": no group comparison; run marlowen-batch --compare-groups first\n");

  std::string groups = examineeGroupsHeader;
  // Every third examinee, starting with the first, goes to x, which makes 100 against 200. The
  // angle brackets in the other name check that it is escaped in the SVG.
  for (int e = 0; e < 300; ++e) groups += examineeGroupRow(e + 1, e % 3 ? "Group <y>" : "x");
  testing::writeFile(dir.file("maths-groups.csv"), groups);
  testing::writeFile(dir.file("list.txt"), project + "\n");
  testing::ScriptedInterface ui;
  ui.listPath = dir.file("list.txt");
  // Options other than the analysis's: the comparison keeps the project's.
  ui.options.texts = {"31", "0.3", "-2", "2"};
  AnalysisSettings settings;
  std::ostringstream summary;
  // The group comparison takes the place of the analysis in this batch run and opens the project
  // read-only, so the stored results stay as they are while its tables are written beside the
  // project.
  ASSERT_EQ(runBatch(ui, settings,
                     {[&summary](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& set) {
                        return compareProjectGroups(ui, settings, set,
                                                    {.groupFile = {}, .reference = {}, .replicates = 5}, summary);
                      },
                      "Group comparison is finished", ProjectAccess::readOnly}),
            RunOutcome::finished);

  // This option requires the tables just as --groups does, and adds the plots of the options for
  // each group.
  ran = runProgram({project, "--group-options"});
  ASSERT_EQ(ran.status, exitFinished) << ran.err;
  EXPECT_EQ(ran.err, "");
  const fs::path folder = dir.path() / "maths-report";
  // Group 1 in name order is "Group <y>"; item 1 is multiple choice.
  EXPECT_NE(testing::readFile(folder / "plots" / "item-001-group-1-options.svg").find("right answer"),
            std::string::npos);
  EXPECT_NE(testing::readFile(folder / "plots" / "item-005-groups.svg").find("Group &lt;y&gt; (reference)"),
            std::string::npos);
  const std::string page = testing::readFile(folder / "index.html");
  EXPECT_NE(page.find("<h2>Groups compared</h2>"), std::string::npos);
  // The group x with its 100 examinees, as dealt out above.
  EXPECT_NE(page.find("<td>x</td><td>100</td>"), std::string::npos);

  // Tables made on another scale than the analysis's are left out.
  const std::string settingsTable = testing::readFile(dir.file("maths-groups-settings.csv"));
  // Only the smoothing row is changed, up to the end of its line, to a value that differs from the
  // 0.5 of the analysis. If the table had no such row, replace would throw and the test fail.
  std::string otherScale = settingsTable;
  const std::size_t at = otherScale.find("smoothing,");
  otherScale.replace(at, otherScale.find('\n', at) - at, "smoothing,0.3");
  testing::writeFile(dir.file("maths-groups-settings.csv"), otherScale);
  ran = runProgram({project});
  ASSERT_EQ(ran.status, exitFinished) << ran.err;
  // Since the option is not given, tables that do not fit cost only a warning and the report is
  // still written.
  EXPECT_EQ(ran.err, "marlowen-report: warning: " + dir.file("maths-groups-settings.csv") +
                         " does not fit the project's analysis: smoothing 0.3 where the analysis has 0.5; "
                         "the group comparison is left out\n");
  // Put back so that the next refusals can come only from the curves table.
  testing::writeFile(dir.file("maths-groups-settings.csv"), settingsTable);

  // A table of another version, without a column the report reads.
  testing::writeFile(dir.file("maths-groups-curves.csv"), "item,group,display_value,expected_score\n1,x,0,1\n");
  ran = runProgram({project});
  ASSERT_EQ(ran.status, exitFinished) << ran.err;
  EXPECT_EQ(ran.err, "marlowen-report: warning: " + dir.file("maths-groups-curves.csv") +
                         " has no column \"item_name\"; the group comparison is left out\n");
  // Now the columns are there, but one row cannot hold the curves of five items in two groups.
  testing::writeFile(dir.file("maths-groups-curves.csv"),
                     "item,item_name,item_label,group,display_value,expected_score\n1,,,x,0,1\n");
  ran = runProgram({project});
  ASSERT_EQ(ran.status, exitFinished) << ran.err;
  EXPECT_EQ(ran.err, "marlowen-report: warning: " + dir.file("maths-groups-curves.csv") +
                         " does not hold every item's curves; the group comparison is left out\n");
  // The section seen earlier is gone from the page, so the refused tables were left out and not
  // carried over from the older report.
  EXPECT_EQ(testing::readFile(folder / "index.html").find("Groups compared"), std::string::npos);
  // The same tables that only drew a warning stop the run once --groups asks for them.
  EXPECT_EQ(runProgram({project, "--groups"}).status, exitError);
}

TEST(ReportProgram, SaysWhatItCouldNotWriteOrWouldNotReplace) {
  const testing::TempDir dir;
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "maths", testing::mixedProject(1, 1, 200, ""), 200);
  testing::writeFile(dir.file("blocked"), "a file, not a folder");
  const std::string program = "marlowen-report: ";
  // The first folder would lie inside a plain file, which the system refuses; its reason follows
  // on a second line. The second is the plain file itself, which counts as something other than a
  // report and gets no such line.
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--out", dir.file("blocked/report")},
       program + "Unable to write " + dir.file("blocked/report") + "\n" + dir.file("blocked/report") + ": Not a directory\n"},
      {{"--out", dir.file("blocked")},
       program + dir.file("blocked") +
           ": Folder holds something other than a report of marlowen-report; give --force to replace it\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(project);
    const Ran ran = runProgram(arguments);
    EXPECT_EQ(ran.status, exitError);
    EXPECT_EQ(ran.err, c.err);
    // Neither refusal may touch what stood in the way.
    EXPECT_EQ(testing::readFile(dir.file("blocked")), "a file, not a folder");
  }
  // With --force even a plain file gives way: a report folder of the same name takes its place.
  const Ran forced = runProgram({"--out", dir.file("blocked"), "--force", project});
  EXPECT_EQ(forced.status, exitFinished) << forced.err;
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "blocked" / "index.html"));
}

}  // namespace
}  // namespace marlowen
