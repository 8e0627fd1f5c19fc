#include "cli/command_line.h"

#include <map>

#include "app/run_options.h"

namespace marlowen {

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& problem) {
  CommandLine line;
  line.options.texts = defaultOptionTexts();
  const std::map<std::string, std::string*> textOptions = {
      {"--display-values", &line.options.texts.displayCount},
      {"--smoothing", &line.options.texts.smoothing},
      {"--lower", &line.options.texts.lowerLimit},
      {"--upper", &line.options.texts.upperLimit},
  };
  bool answered = false;
  bool onlyPaths = false;  // after "--"
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (onlyPaths || argument.size() < 2 || argument[0] != '-') {
      if (!line.listPath.empty()) {
        problem = "more than one list file";
        return std::nullopt;
      }
      line.listPath = argument;
      continue;
    }
    const std::string name = argument.substr(0, argument.find('='));
    if (const auto text = textOptions.find(name); text != textOptions.end()) {
      if (name.size() < argument.size()) {
        *text->second = argument.substr(name.size() + 1);
      } else if (k + 1 < arguments.size()) {
        *text->second = arguments[++k];
      } else {
        problem = name + " needs a value";
        return std::nullopt;
      }
    } else if (argument == "--") {
      onlyPaths = true;
    } else if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--input-scores") {
      line.options.inputScores = true;
    } else if (argument == "--monotone") {
      line.options.monotone = true;
    } else if (argument == "--yes" || argument == "--no") {
      if (answered) {
        problem = "--yes and --no exclude each other";
        return std::nullopt;
      }
      answered = true;
      line.policy = argument == "--yes" ? QuestionPolicy::yes : QuestionPolicy::no;
    } else {
      problem = "unknown option " + argument;
      return std::nullopt;
    }
  }
  if (!line.help && line.listPath.empty()) {
    problem = "no list file given";
    return std::nullopt;
  }
  return line;
}

std::string usageText() {
  return R"(Usage: marlowen-batch [OPTIONS] LISTFILE

Analyses every project file named in LISTFILE, one path per line (the path
ends at the first blank; the rest of the line is a remark). For each project
it writes the quantile result file (base name + ".out"), the main result file
(base name + ".prb") and stores the results back into the project file. The
base name is the one the project file holds; a relative base name is taken
from the current directory.

Options (the same texts and checks as the desktop program's options dialog):
  --display-values TEXT  number of display values, 3 to 101 (default 51)
  --smoothing TEXT       smoothing parameter, above 0 (default 0.50)
  --lower TEXT           lowest standard normal display value (default -2.5)
  --upper TEXT           highest standard normal display value (default 2.5)
  --input-scores         read the scores from base name + ".abi" instead of
                         scoring the response data
  --monotone             make right-answer option curves monotonic
  --yes, --no            answer every Yes/No question ("Monotonicity Check",
                         "Negative Variance Check", "Result File Check") this
                         way; without them a question is asked when standard
                         input is a terminal and answered No otherwise
  -h, --help             show this text

A message box prints its caption and text on standard error. When a file
cannot be opened the program asks for another path if standard input is a
terminal (an empty line cancels) and cancels otherwise. Progress goes to
standard output: a bar with the project path on a terminal, otherwise one
line per analysed project.

Exit status:
  0  every project was analysed ("Analysis of data is finished")
  1  an error notice ended the run
  2  the command line was not understood
  3  the run was cancelled, or a question was answered No
)";
}

}  // namespace marlowen
