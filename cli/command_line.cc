#include "cli/command_line.h"

#include "app/run_options.h"
#include "cli/program_style.h"

namespace marlowen {
namespace {

constexpr const char* description =
    R"(Analyses every project file named in LISTFILE, one path per line (the path
ends at the first blank; the rest of the line is a remark). For each project
it writes the quantile result file (base name + ".out"), the main result file
(base name + ".prb") and stores the results back into the project file. The
base name is the one the project file holds; a relative base name is taken
from the current directory.
)";

constexpr const char* footer =
    R"(The display values are equally spaced on the standard normal scale from
the lower to the upper limit. The questions are "Monotonicity Check",
"Negative Variance Check" and "Result File Check"; without --yes or --no
one is asked when standard input is a terminal and answered No otherwise.

The option texts are converted and checked as the desktop program's options
dialog does (display values 3 to 101, smoothing parameter above 0, lower limit
below upper limit); a text that is not wholly a number is a usage error.

A message box prints its caption and text on standard error. When a file
cannot be opened the program asks for another path if standard input is a
terminal (an empty line cancels) and cancels otherwise. Progress goes to
standard output: a bar with the project path on a terminal, otherwise one
line per analysed project.

Exit status:
  0  every project was analysed ("Analysis of data is finished")
  1  an error notice ended the run
  2  the command line was not understood
  3  the run was cancelled, or a question was answered No)";

}  // namespace

std::unique_ptr<CLI::App> batchCommandLine(CommandLine& line) {
  auto app = std::make_unique<CLI::App>(description, "marlowen-batch");
  app->footer(footer);
  app->get_formatter()->column_width(24);
  addVersionFlag(*app);

  line.options.texts = defaultOptionTexts();
  OptionTexts& texts = line.options.texts;
  app->add_option("LISTFILE", line.listPath, "the list of project files")->required()->type_name("");
  app->add_option("--display-values", texts.displayCount, "number of display values (default 51)")
      ->check(wholeInteger())
      ->type_name("N");
  app->add_option("--smoothing", texts.smoothing, "smoothing parameter (default 0.50)")
      ->check(wholeNumber())
      ->type_name("H");
  app->add_option("--lower", texts.lowerLimit, "lowest display value (default -2.5)")
      ->check(wholeNumber())
      ->type_name("X");
  app->add_option("--upper", texts.upperLimit, "highest display value (default 2.5)")
      ->check(wholeNumber())
      ->type_name("X");
  app->add_flag("--input-scores", line.options.inputScores, "read the scores from base name + \".abi\"");
  app->add_flag("--monotone", line.options.monotone, "make right-answer curves monotonic");
  CLI::Option* yes =
      app->add_flag_callback("--yes", [&line] { line.policy = QuestionPolicy::yes; }, "answer every question Yes");
  CLI::Option* no =
      app->add_flag_callback("--no", [&line] { line.policy = QuestionPolicy::no; }, "answer every question No");
  yes->excludes(no);
  return app;
}

}  // namespace marlowen
