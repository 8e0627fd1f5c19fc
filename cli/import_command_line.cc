/*
 * Turns marlowen-import's arguments into an ImportJob in two stages. importCommandLine binds the
 * options to an ImportCommandLine, which keeps some values as the user wrote them, and sets up the
 * checks of single values and of options that exclude or need one another. Once the options are
 * read, its final callback decides what --items meant. importJobOf then converts the kept texts
 * into the request's own types, relying on the checks already made, so it must be given a line
 * that was parsed without an error. analysisCommand stands apart and words the command to run
 * next.
 */
#include "cli/import_command_line.h"

#include <filesystem>
#include <limits>

#include "cli/program_style.h"
#include "number_text/number_reading.h"
#include "import/answer_key.h"

namespace marlowen {
namespace {

constexpr const char* description =
    R"(Creates a new project from raw answers. Reads RAWFILE, a CSV file (the
default), fixed-width text, or a data file of SPSS (.sav, .zsav, .por),
Stata (.dta) or SAS (.sas7bdat), told by its content; and writes the project
file BASE.qv, the response data BASE.exo, the list file BASE.txt that names
the project, the labels table BASE-labels.csv (every option with its item's
and its own full label, its code and the answer it stands for), with
--id-columns the examinees' ids BASE-ids.csv, with --group-column the
examinees' groups BASE-groups.csv (examinee,group: each examinee's number
from 1 and its group; marlowen-batch --compare-groups reads it), and with
--score-column the score file BASE.abi; then prints the command that
analyses the project.

The project stores BASE as it is written here. A relative BASE is found from
the folder the analysis runs in: run marlowen-batch from the folder you run
marlowen-import in (as the printed command does), or give an absolute BASE.
)";

// The help test compares the last lines of this text, so the example has to stay at its end.
constexpr const char* footer =
    R"(CSV: the first row names the columns; a column without a name is named by
its number (1 for the first). The columns named by --id-columns identify
examinees, and so does a first column without a name (the row names R
writes); every other column (but the score and the group column) is an
item, labelled with its name. An empty cell of the group column puts the
examinee in no group. A cell holds an answer of any text ("B", "10", "strongly
agree"); an empty cell, or one that --omit names, is an omitted answer.
Cells may be quoted; the delimiter is found from the header row unless
given, or from a first line such as sep=; ; a byte-order mark and empty
lines are skipped. A spreadsheet workbook is refused: save the sheet as CSV.

Choosing items (CSV and statistical files): --items NAMES makes only the
columns it names items, --exclude NAMES leaves the columns it names out
(names separated by commas); a column left out so is neither an item nor an
id, and one warning lists them.

Statistical data files: every variable is an item but those that
--id-columns, --score-column and --group-column name; the group variable's
value labels name the groups (BASE-groups.csv then holds examinee,group,value:
the label and the value it stands for), unlabelled values are taken as they
are (a number as its shortest text; a missing value: no group). The variable's name gives the short
label, its variable label the full one; value labels give the options'
labels and order; system-missing and user-missing values are omitted.
Problems name the case as the line and the variable's number as the column.
--delimiter is for CSV only; --id-columns, --score-column and
--group-column are for CSV and statistical files.

Fixed-width text (--fixed-width): each examinee's record is
--lines-per-examinee lines read as one text: --label-chars label characters,
then one answer character per item. The first line holds the number of items
followed by the item labels (--counts-in-first-line), or --items gives the
number; one of the two is needed. A blank, or any character of --omit, is an
omitted answer; empty lines are skipped.

Items: an item's options are the distinct answers found for it (at most
20), in numeric order where all are numbers, otherwise in text order. An
answer of one character is its own code in BASE.exo; a longer one is given
the first of A-Z, a-z, 0-9 that the item's other answers leave free;
BASE-labels.csv records the codes. Multiple-choice items need a key of one code per item (--key or
--key-file; white space in a key is ignored, and a scale item's place in it
takes any character). Weights are 1 for the key and 0 otherwise on
multiple-choice items, and 0, 1, 2, ... in code order on scale items.
An item table (--item-table: CSV) may give any of the columns item (the
item's name in the data: rows are matched by it, in any order, and may
describe some of the items), label (the full label; the name stays the
data's), type (mc or scale), key, codes (the option codes in option order,
such as 54321), weights (numbers separated by blanks) and option labels
(separated by |); an empty cell changes nothing. A table without an item
column has one row per item, in item order. The codes
column gives answers side by side (54321), or separated by blanks where one
is longer (10 9 8 NA); the key column takes any answer. Option labels are
the answers unless the table or value labels give them. The project holds 8
characters of a label: longer labels lose blanks and punctuation, are cut,
and get a number at the end where two would be the same, with one warning;
the labels table keeps them whole. Titles longer than 80 characters are cut,
with a warning. An omitted answer is stored as a blank, which no option
code can be.

A line (a CSV record) may hold at most 64 MiB, its line end included; BASE
may hold no blanks or control characters.

Problems are reported as FILE:LINE:COLUMN: message on standard error, and
then nothing is written. Existing files are replaced only with --force.

Exit status:
  0  the project was written
  1  a problem in the input, or a file could not be written: nothing was written
  2  the command line was not understood

Example, with the example answers installed with the documentation (each
command on a line of its own; from a build that is not installed, the
programs are in build/bin and the answers in examples/):

  marlowen-import --id-columns student --key 1111111111111 /usr/share/doc/marlowen/examples/mathexam.csv mathexam

  marlowen-batch mathexam.txt

The results are mathexam.out and mathexam.prb.)";

// Takes a delimiter by name or as the character itself. The result 0 stands for no known
// delimiter: delimiterName refuses on it, while importJobOf passes it on for the empty text of an
// option not given, which leaves the delimiter to be found from the data.
char delimiterOf(const std::string& text) {
  if (text == "comma" || text == ",") return ',';
  if (text == "semicolon" || text == ";") return ';';
  if (text == "tab" || text == "\t") return '\t';
  return 0;
}

// A whole number within `low`..`high`.
CLI::Validator wholeNumberWithin(std::int64_t low, std::int64_t high) {
  // An empty string from the function accepts the text and any other is the error message. The
  // bounds are captured by value because the validator is used after this call has returned.
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        const NumberRead<std::int64_t> read = readInteger(text);
        if (read.status == NumberStatus::notANumber) return "\"" + text + "\" is not a whole number";
        // The value is looked at only when the read succeeded. A number too large to read at all
        // fails read.ok() and gets the range message too, so with a high of 2147483647 both
        // 99999999999999 and a text of a hundred digits are answered alike.
        if (!read.ok() || read.value < low || read.value > high) {
          return "\"" + text + "\" is not within " + std::to_string(low) + " to " + std::to_string(high);
        }
        return {};
      },
      "");
}

// Shows each option with its value's name only; how the options go together
// is told in the footer.
class PlainFormatter : public CLI::Formatter {
 public:
  // RAWFILE and BASE have an empty type name, so nothing follows them in the help. CLI11's own
  // version would add notes such as REQUIRED or Excludes here.
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_name().empty() ? "" : " " + option->get_type_name();
  }
};

CLI::Validator delimiterName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (delimiterOf(text) != 0) return {};
        return "\"" + text + "\" is none of comma, semicolon and tab";
      },
      "");
}

CLI::Validator baseName() {
  // baseProblem's text is the verdict itself: empty accepts BASE, anything else is shown as the
  // error.
  return CLI::Validator([](std::string& text) { return baseProblem(text); }, "");
}

// The cells named by `text`: texts separated by commas.
std::vector<std::string> omitCellsOf(const std::string& text) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  // The loop runs one step past the last character so that the end of the text closes a cell as a
  // comma does. Empty cells are dropped: "-,99," gives "-" and "99".
  for (std::size_t k = 0; k <= text.size(); ++k) {
    if (k == text.size() || text[k] == ',') {
      if (k > start) cells.push_back(text.substr(start, k - start));
      start = k + 1;
    }
  }
  return cells;
}

}  // namespace

std::unique_ptr<CLI::App> importCommandLine(ImportCommandLine& line) {
  auto app = std::make_unique<CLI::App>(description, "marlowen-import");
  app->footer(footer);
  app->formatter(std::make_shared<PlainFormatter>());
  app->get_formatter()->column_width(30);
  addVersionFlag(*app);
  // importJobOf narrows these numbers to 32 bits, so nothing larger may pass the checks.
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  ImportJob& job = line.job;
  ImportRequest& request = job.request;

  // Arguments without a dash are handed out in the order of these two calls: first RAWFILE, then
  // BASE.
  app->add_option("RAWFILE", job.rawPath, "the raw answers")->required()->type_name("");
  app->add_option("BASE", job.base, "path and base name of the new project's files")
      ->required()
      ->check(baseName())
      ->type_name("");

  // Kept for the excludes and needs below. It has to be added before --items: CLI11 checks and
  // stores options in the order they were added, so line.fixedWidth is set by the time the --items
  // check reads it, wherever the flag stands on the command line.
  CLI::Option* fixed = app->add_flag("--fixed-width", line.fixedWidth, "RAWFILE is fixed-width text, not CSV");
  app->add_option("--delimiter", line.delimiter, "CSV delimiter: comma, semicolon or tab (default: found)")
      ->check(delimiterName())
      ->excludes(fixed)
      ->type_name("D");
  // The option may be repeated, and each value is split at its commas: "id,name" and then "class"
  // give three names.
  app->add_option("--id-columns", request.idColumns, "columns that identify examinees, by name or number")
      ->delimiter(',')
      ->excludes(fixed)
      ->type_name("NAMES");
  app->add_option("--score-column", request.scoreColumn, "column of scores, written to BASE.abi")
      ->excludes(fixed)
      ->type_name("NAME");
  app->add_option("--group-column", request.groupColumn, "column of groups, written to BASE-groups.csv")
      ->excludes(fixed)
      ->type_name("NAME");
  app->add_option("--label-chars", line.labelChars, "examinee label characters (default 0)")
      ->check(wholeNumberWithin(0, most))
      ->needs(fixed)
      ->type_name("N");
  app->add_option("--lines-per-examinee", line.linesPerExaminee, "lines of one examinee's record (default 1)")
      ->check(wholeNumberWithin(1, most))
      ->needs(fixed)
      ->type_name("N");
  CLI::Option* counts = app->add_flag("--counts-in-first-line", request.countsInFirstLine,
                                      "the first line holds the number of items and their labels")
                            ->needs(fixed);
  app->add_option("--items", line.items, "the columns that become items (fixed-width: the number of items)")
      ->check(CLI::Validator(
          [&line, most](std::string& text) {
            // Only a count can be judged here. Column names depend on the data, so without
            // --fixed-width any text passes.
            return line.fixedWidth ? wholeNumberWithin(1, most)(text) : std::string();
          },
          ""))
      ->excludes(counts)
      ->type_name("NAMES|N");
  app->add_option("--exclude", request.excludedItems, "columns that are not items")
      ->delimiter(',')
      ->excludes(fixed)
      ->type_name("NAMES");
  // A function stores the text because line.omit is optional: left unset, it tells importJobOf
  // that the option was not given and the request's defaults stay.
  app->add_option_function<std::string>(
         "--omit", [&line](const std::string& text) { line.omit = text; },
         "what means omitted: answers separated by commas (default NA,.), or fixed-width characters")
      ->type_name("TEXT");

  app->add_option("--type", line.type, "default item type: mc (multiple choice, the default) or scale")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return text == "mc" || text == "scale" ? "" : "\"" + text + "\" is neither mc nor scale";
          },
          ""))
      ->type_name("mc|scale");
  CLI::Option* key = app->add_option_function<std::string>(
                            "--key", [&line](const std::string& text) { line.key = text; },
                            "the right answer's code of each item, in item order")
                         ->type_name("CODES");
  app->add_option("--key-file", job.keyFilePath, "a file holding the key")->excludes(key)->type_name("FILE");
  app->add_option("--item-table", job.itemTablePath, "a CSV table that describes the items")->type_name("FILE");

  app->add_option_function<std::string>(
         "--title", [&line](const std::string& text) { line.title = text; },
         "first title line (default: the raw file's name)")
      ->type_name("TEXT");
  app->add_option("--subtitle", request.subtitle, "second title line")->type_name("TEXT");
  app->add_flag("--force", job.force, "replace existing files");

  // Runs after the options have been read, when it is certain whether --items is a count or a list
  // of names. With --fixed-width, "50" becomes itemCount 50; without it, "q1,q3" becomes the
  // chosen items q1 and q3.
  app->callback([&line] {
    if (line.fixedWidth && line.items) {
      line.itemCount = readInteger(*line.items).value;  // checked as it was read
    } else if (line.items) {
      line.job.request.chosenItems = omitCellsOf(*line.items);
    }
    // The --items check lets no count below 1 pass, so 0 can only mean that none was given.
    // Throwing CLI11's own error type makes this a usage error like those of the single options.
    if (line.fixedWidth && !line.job.request.countsInFirstLine && line.itemCount == 0) {
      throw CLI::ValidationError("--fixed-width needs --counts-in-first-line or --items N");
    }
  });
  return app;
}

ImportJob importJobOf(const ImportCommandLine& line) {
  // Working on a copy leaves the parsed line as it was, so it can be converted again.
  ImportJob job = line.job;
  ImportRequest& request = job.request;
  request.layout = line.fixedWidth ? RawLayout::fixedWidth : RawLayout::csv;
  request.delimiter = delimiterOf(line.delimiter);
  // The casts lose nothing: the checks kept given values at or below the largest 32-bit integer,
  // and itemCount is 0 when no count was given.
  request.labelChars = static_cast<std::int32_t>(line.labelChars);
  request.linesPerExaminee = static_cast<std::int32_t>(line.linesPerExaminee);
  request.itemCount = static_cast<std::int32_t>(line.itemCount);
  // The --type check let only mc and scale through, so whatever is not scale is mc here.
  request.defaultType = line.type == "scale" ? 'S' : 'M';
  // "--key" takes the place of a file name in the recorded places of the codes.
  if (line.key) request.key = keyFromText(*line.key, "--key");
  // What --omit names replaces the defaults instead of adding to them: with --omit 99 on a CSV
  // file, NA is no longer among the omitted cells.
  if (line.omit) {
    if (line.fixedWidth) {
      request.omitChars = *line.omit;
    } else {
      request.omitCells = omitCellsOf(*line.omit);
    }
  }
  // Only the last part of the path is used: data/exam.csv gives the title exam.csv.
  request.title = line.title ? *line.title : std::filesystem::path(job.rawPath).filename().string();
  return job;
}

// Program and list are quoted one by one, so a blank in either path does not split the command.
std::string analysisCommand(const std::string& programPath, const std::string& listPath) {
  return shellQuoted(siblingProgram(programPath, "marlowen-batch")) + " " + shellQuoted(listPath);
}

}  // namespace marlowen
