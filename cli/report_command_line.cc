/*
 * Builds the parser of marlowen-report together with its long help text. Parsing writes the
 * options into the caller's ReportCommandLine; the scale passes through scaleNamed twice, first to
 * check the word and then to convert it. The help's footer is put together from two fixed texts
 * with the flag rules between them. Whether the options fit the project or the folder is left to
 * the code that runs the report.
 */
#include "cli/report_command_line.h"

#include <optional>

#include "cli/flag_thresholds_option.h"
#include "cli/program_style.h"
#include "result_files/flag_thresholds_file.h"

namespace marlowen {
namespace {

// The text starts right after the parenthesis, so the help does not open with an empty line.
constexpr const char* description =
    R"(Turns the analysed project file PROJECT into plots, CSV tables and one HTML
page that shows them all. PROJECT must hold the results of an analysis
(marlowen-batch or the desktop program store them); it is only read.
)";

// The part of the footer before the flag rules. File names, image sizes and the limit of 100 items
// are plain text here, tied to nothing in the code that writes the report, so a change there has
// to be repeated by hand.
constexpr const char* footer =
    R"(The folder gets:
  index.html        the report: titles, analysis settings, the test score's
                    statistics (alpha, standard error of measurement), a
                    table of the items with their statistics, flags and
                    fitted parameters (sortable by any column), every plot,
                    per item its answers' statistics and flags; it needs
                    no other file and no network to show
  item-NNN.html     with more than 100 items: each item's plots, answers and
                    options on a page of its own, linked from the items table of
                    index.html, which then shows the plots of the whole test;
                    these pages show the plots from the files in plots/
  plots/            every plot as SVG, with --png also as PNG (960 x 600
                    pixels, for documents and slides): the expected total
                    score, the test information on both scales, the density
                    of each display scale, and per item its option curves
                    (item-NNN-options) and expected score (item-NNN-score),
                    the observed test scores (score-distribution), and
                    with a group comparison every group's expected score
                    (item-NNN-groups)
  tables/           CSV tables: scales.csv, references.csv,
                    test-information.csv, parameters.csv, item-NNN.csv,
                    item-statistics.csv, option-statistics.csv,
                    and curves.csv, every option curve as one long table
                    (a row per option and display value, with the
                    examinees of the display value's bin)
  report.pdf        with --pdf: the report on A4 pages: a title page with
                    the settings and the rules of the flags, the items
                    table, the plots of the whole test, each item on a
                    page of its own; numbered pages and an outline by item
  .marlowen-report  the mark of a report folder
The report is written into a new folder beside DIR, which takes the place of
the old DIR as a whole once it is complete: a report that fails leaves the
one before it as it was. DIR must be missing, empty or an earlier report
(a folder with the mark); anything else, a link included, is only replaced
with --force.
Numbers in the tables are written with a point and read back exactly; the
page and the PDF round them for reading.

A project that cannot be reported on is named with the reason: no such file
(and the folder it was looked for in), a folder, a file that cannot be read,
not a project file, a damaged project file, or one without results.

The item statistics read the project's response data (base name + ".exo",
the base name as stored; a relative one is looked for in the current folder,
then beside PROJECT) and score them as the analysis does; with
--input-scores the criterion is the score file's (base name + ".abi"), as
marlowen-batch --input-scores takes it. When they cannot be read the report
is written without item statistics and a warning says why. The statistics
and flags are those of marlowen-batch --item-statistics (see its --help);
the report's first page lists the rules with the thresholds it used.
)";

// The part after the flag rules; the line breaks it opens with set it apart from them. The
// statuses it lists are exitFinished, exitError and exitUsage from cli/program_style.h and must
// stay in step with that enum.
constexpr const char* footerAfterFlags =
    R"(

Groups: when marlowen-batch --compare-groups has left its tables beside the
project (base name + "-groups-items.csv" and "-groups-curves.csv", found as
the labels are), the report shows per item every group's expected item
score in one plot (the reference group black and thick) and, after the
items table, a table of every item and focal group, the flagged rows first
(any class B or C), then the largest unsigned area first, with every check's
class (the rules as in marlowen-batch --help). Tables that do not fit the project, or whose
settings (base name + "-groups-settings.csv") name another smoothing, number
of display values or limits than the project's analysis, are left out
with a warning; with --groups their absence or misfit is an error. With
--group-options the report also plots, per item and group, that group's
option curves (item-NNN-group-G-options, G the group's number in name
order), from base name + "-groups-options.csv".

Exit status:
  0  the report was written
  1  the project could not be read or holds no results, DIR is not a report
     folder or another report is being written there, a file could not be
     written, or --groups found no group comparison that fits
  2  the command line was not understood)";

// The scale a --scale value names.
std::optional<DisplayScale> scaleNamed(const std::string& name) {
  // Names must match exactly: "arc" gives arcLength, while "Arc" or an empty name gives nothing. A
  // new scale also has to be added to the option's help and to the message of its check, which
  // spell the names out again.
  if (name == "normal") return DisplayScale::normal;
  if (name == "expected") return DisplayScale::expectedScore;
  if (name == "arc") return DisplayScale::arcLength;
  return std::nullopt;
}

}  // namespace

// An option that is not given leaves its member alone, so the defaults are those written in
// ReportCommandLine. No option fills programPath; a caller that needs it sets it separately.
std::unique_ptr<CLI::App> reportCommandLine(ReportCommandLine& line) {
  // This name is also what `--version` and the error lines of parseArguments print, so it must be
  // set before addVersionFlag reads it.
  auto app = std::make_unique<CLI::App>(description, "marlowen-report");
  // The rules come from flagRulesHelp, so they are not written out a second time in the texts
  // above.
  app->footer(std::string(footer) + "\n" + flagRulesHelp() + footerAfterFlags);
  // Narrower than CLI11's default of 30, which leaves more of each line to the descriptions.
  app->get_formatter()->column_width(20);
  addVersionFlag(*app);

  // Leaving PROJECT out is a usage error (status 2). A path that does not exist passes the parser
  // and only fails when the project is read (status 1). The empty type name drops the word TEXT
  // that CLI11 would show in the help.
  app->add_option("PROJECT", line.projectPath, "the analysed project file (.qv)")->required()->type_name("");
  // The default folder depends on PROJECT, which is not known before parsing ends, so none is set
  // here and outFolder stays empty.
  app->add_option("--out", line.outFolder,
                  "folder to write into (default: beside PROJECT, named after it with \"-report\")")
      ->type_name("DIR");
  // CLI11 runs an option's checks before its callback, so scaleNamed is sure to return a value
  // here. Without the check below, an unknown name would dereference an empty optional.
  app->add_option_function<std::string>(
         "--scale", [&line](const std::string& name) { line.scale = *scaleNamed(name); },
         "horizontal axis of the plots: normal (the default), expected or arc")
      ->check(CLI::Validator(
          [](std::string& name) -> std::string {
            // For "log" the message reads: "log" is not normal, expected or arc. An empty string
            // accepts the name.
            return scaleNamed(name) ? "" : "\"" + name + "\" is not normal, expected or arc";
          },
          ""))
      ->type_name("SCALE");
  // The help lists options in the order they are added, so moving these calls changes its layout.
  app->add_flag("--pdf", line.pdf, "also write report.pdf, the report on A4 pages");
  app->add_flag("--png", line.png, "also write every plot as a PNG image beside its SVG");
  app->add_flag("--groups", line.groups, "require the group comparison (shown whenever it is there)");
  // Sets groupOptions alone and leaves `groups` false, so code that reads `line` has to take
  // either one as requiring the comparison.
  app->add_flag("--group-options", line.groupOptions, "also plot every group's option curves (implies --groups)");
  app->add_flag("--input-scores", line.inputScores,
                "item statistics against the scores of base name + \".abi\"");
  addFlagThresholdsOption(*app, line.flagThresholds);
  app->add_flag("--force", line.force, "replace DIR even when it is not an earlier report");
  // The parser holds references into `line`, so the pointer may be handed on, but `line` must not
  // move before parsing is done.
  return app;
}

}  // namespace marlowen
