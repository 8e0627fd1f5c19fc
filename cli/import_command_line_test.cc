/*
 * Checks the arguments of marlowen-import on two levels: what the parser accepts or refuses, and
 * what importJobOf makes of an accepted line. parse gives every call a new ImportCommandLine and
 * parser, so nothing carries over between calls. Where a job is compared, the status is checked
 * first, because importJobOf counts on values that passed the parser's checks. Parsing does not
 * open the raw file, the key file or the item table, so their paths are made up. The analysis
 * command is tested without any parsing.
 */
#include "cli/import_command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/program_style.h"
#include "tests/support/number_texts.h"

namespace marlowen {
namespace {

// out and err hold all that the parse wrote, so a test can also require that one of them is empty.
struct Parsed {
  ImportCommandLine line;
  std::optional<int> status;
  std::string out, err;
};

Parsed parse(const std::vector<std::string>& arguments) {
  Parsed parsed;
  std::ostringstream out, err;
  // The parser is a temporary and is gone after this line, before parsed, with the line it refers
  // to, is handed back.
  parsed.status = parseArguments(*importCommandLine(parsed.line), arguments, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(ImportCommandLine, CsvDefaults) {
  const Parsed parsed = parse({"data/exam.csv", "out/exam"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  const ImportJob job = importJobOf(parsed.line);
  EXPECT_EQ(job.rawPath, "data/exam.csv");
  EXPECT_EQ(job.base, "out/exam");
  EXPECT_FALSE(job.force);
  const ImportRequest& request = job.request;
  EXPECT_EQ(request.layout, RawLayout::csv);
  // 0 stands for a delimiter still to be found from the data.
  EXPECT_EQ(request.delimiter, 0);
  EXPECT_EQ(request.omitCells, (std::vector<std::string>{"NA", "."}));
  EXPECT_EQ(request.defaultType, 'M');
  EXPECT_FALSE(request.key);
  EXPECT_EQ(request.title, "exam.csv");
  EXPECT_EQ(request.subtitle, "");
}

TEST(ImportCommandLine, EveryCsvOption) {
  const Parsed parsed = parse({"--delimiter",
                               "tab",
                               "--id-columns",
                               "id,name",
                               "--id-columns=class",
                               "--score-column",
                               "sum",
                               "--omit",
                               "-,99,",
                               "--type",
                               "scale",
                               "--key",
                               "AB CD",
                               "--item-table",
                               "t.csv",
                               "--title",
                               "T",
                               "--subtitle",
                               "S",
                               "--force",
                               "raw.csv",
                               "base"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  const ImportJob job = importJobOf(parsed.line);
  const ImportRequest& request = job.request;
  EXPECT_EQ(request.delimiter, '\t');
  // Both --id-columns arguments count: the names of the comma list first, then the single name.
  EXPECT_EQ(request.idColumns, (std::vector<std::string>{"id", "name", "class"}));
  EXPECT_EQ(request.scoreColumn, "sum");
  // The comma at the end of "-,99," adds no empty cell, and the default cells are gone.
  EXPECT_EQ(request.omitCells, (std::vector<std::string>{"-", "99"}));
  EXPECT_EQ(request.defaultType, 'S');
  ASSERT_TRUE(request.key);
  EXPECT_EQ(request.key->codes, "ABCD");
  // The blank in "AB CD" is no code but keeps its place in the column count: the third code, C,
  // stands in column 4.
  EXPECT_EQ(request.key->places[2].column, 4);
  EXPECT_EQ(request.key->places[2].file, "--key");
  EXPECT_EQ(job.itemTablePath, "t.csv");
  EXPECT_EQ(request.title, "T");
  EXPECT_EQ(request.subtitle, "S");
  EXPECT_TRUE(job.force);
}

TEST(ImportCommandLine, FixedWidthOptions) {
  Parsed parsed = parse({"--fixed-width", "--label-chars", "4", "--lines-per-examinee=2", "--counts-in-first-line",
                         "--omit", "*9", "--key-file", "k.txt", "raw.txt", "base"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  ImportJob job = importJobOf(parsed.line);
  EXPECT_EQ(job.request.layout, RawLayout::fixedWidth);
  EXPECT_EQ(job.request.labelChars, 4);
  EXPECT_EQ(job.request.linesPerExaminee, 2);
  EXPECT_TRUE(job.request.countsInFirstLine);
  EXPECT_EQ(job.request.omitChars, "*9");
  EXPECT_EQ(job.keyFilePath, "k.txt");

  // Without --fixed-width, --items takes column names instead of a count.
  parsed = parse({"--items", "q1,q3", "--exclude", "age,sex", "raw.csv", "base"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  job = importJobOf(parsed.line);
  EXPECT_EQ(job.request.chosenItems, (std::vector<std::string>{"q1", "q3"}));
  EXPECT_EQ(job.request.excludedItems, (std::vector<std::string>{"age", "sex"}));

  parsed = parse({"--fixed-width", "--items", "50", "raw.txt", "base"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  job = importJobOf(parsed.line);
  EXPECT_EQ(job.request.itemCount, 50);
  EXPECT_FALSE(job.request.countsInFirstLine);
  // Without --omit, the request keeps the blank as its one omit character.
  EXPECT_EQ(job.request.omitChars, " ");
}

TEST(ImportCommandLine, SharedNumberTexts) {
  for (const testing::NumberTextCase& c : testing::numberTextCases()) {
    const Parsed parsed = parse({"--fixed-width", "--items=" + c.text, "raw.txt", "base"});
    // The smallest count is 1, so 0 and negative numbers are refused although they are whole. A
    // shared case with an integer above 2147483647 would be refused as well and break this test.
    const bool inRange = c.integer && *c.integer >= 1;
    EXPECT_EQ(parsed.status.has_value(), !inRange) << '"' << c.text << '"';
    if (inRange) {
      EXPECT_EQ(importJobOf(parsed.line).request.itemCount, *c.integer);
    } else {
      // A number that is too large is told the range just as 0 is; only a text of another form is
      // called not a whole number.
      EXPECT_NE(parsed.err.find(c.integer || c.tooLarge ? "is not within 1 to" : "is not a whole number"),
                std::string::npos)
          << parsed.err;
    }
  }
}

TEST(ImportCommandLine, UsageErrorsAreOneLineAndAPointerToHelp) {
  // Covers missing and surplus file names, a BASE with a blank or ending in .qv, a fixed-width
  // file with no item count or with two sources for it, values out of range and options that do
  // not go together.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {},
           {"raw.csv"},
           {"raw.csv", "a", "b"},
           {"raw.csv", "my exam"},
           {"raw.csv", "exam.qv"},
           {"--fixed-width", "raw.txt", "base"},
           {"--fixed-width", "--items", "3", "--counts-in-first-line", "raw.txt", "base"},
           {"--fixed-width", "--items", "0", "raw.txt", "base"},
           {"--fixed-width", "--items", "3", "--lines-per-examinee", "0", "raw.txt", "base"},
           {"--fixed-width", "--items", "3", "--label-chars", "x", "raw.txt", "base"},
           {"--fixed-width", "--items", "99999999999999", "raw.txt", "base"},
           {"--fixed-width", "--exclude", "a", "raw.txt", "base"},
           {"--label-chars", "2", "raw.txt", "base"},
           {"--fixed-width", "--items", "3", "--delimiter", "tab", "raw.txt", "base"},
           {"--delimiter", "pipe", "raw.csv", "base"},
           {"--type", "likert", "raw.csv", "base"},
           {"--key", "AB", "--key-file", "k.txt", "raw.csv", "base"},
           {"--fast", "raw.csv", "base"},
       }) {
    const Parsed parsed = parse(arguments);
    std::string shown;
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(parsed.status, exitUsage) << shown;
    EXPECT_EQ(parsed.out, "") << shown;
    EXPECT_EQ(parsed.err.rfind("marlowen-import: ", 0), 0u) << parsed.err;
    // One line end for the message and one for the pointer to the help.
    EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 2) << parsed.err;
  }
}

TEST(ImportCommandLine, HelpEndsWithTheWholeRoadAndVersion) {
  const Parsed help = parse({"--help"});
  EXPECT_EQ(help.status, exitFinished);
  EXPECT_NE(help.out.find("the folder the analysis runs in"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
  // The footer text itself stops at the full stop; the last line end is added when the help is
  // written.
  const std::string ending =
      "  marlowen-batch mathexam.txt\n\n"
      "The results are mathexam.out and mathexam.prb.\n";
  EXPECT_TRUE(help.out.ends_with(ending)) << help.out;

  const Parsed version = parse({"--version"});
  EXPECT_EQ(version.status, exitFinished);
  EXPECT_EQ(version.out, "marlowen-import " + std::string(marlowenVersion()) + "\n");
}

TEST(ImportCommandLine, AnalysisCommandRunsTheBatchBesideTheImport) {
  EXPECT_EQ(analysisCommand("build/bin/marlowen-import", "try/exam.txt"), "build/bin/marlowen-batch try/exam.txt");
  // Called without a folder, the import was found on the search path, so the batch is named bare
  // as well.
  EXPECT_EQ(analysisCommand("marlowen-import", "exam.txt"), "marlowen-batch exam.txt");
  // A path with a blank is put in single quotes. An apostrophe cannot stand inside them, so the
  // quotes are closed, an escaped apostrophe is added and they are opened again.
  EXPECT_EQ(analysisCommand("/opt/my tools/marlowen-import", "it's.txt"),
            "'/opt/my tools/marlowen-batch' 'it'\\''s.txt'");
}

}  // namespace
}  // namespace marlowen
