// The list file and the option texts on any bytes: the list file is counted
// and cut into project paths, the four option texts go through the options
// dialog's conversions and checks and through marlowen-batch's command line.
// Nothing may fault, options that pass the checks must give a grid the
// analysis can use, and a command line is either taken or refused with one
// line and a pointer to --help.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/list_file.h"
#include "app/run_options.h"
#include "cli/command_line.h"
#include "cli/program_style.h"
#include "stats/display_grid.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/project_builder.h"

namespace marlowen::fuzzing {
namespace {

void checkListFile(const std::string& path, const std::string& text) {
  testing::writeFile(path, text);
  const std::optional<int> lines = countListLines(path);
  fuzzCheck(lines.has_value(), "a list file that exists is counted");
  const long lineEnds = std::ranges::count(text, '\n');
  fuzzCheck(*lines == lineEnds + (!text.empty() && text.back() != '\n'),
            "every line is counted, a last one without a line end too");
  std::ifstream list(path);
  for (int line = 0; line < *lines; ++line) {
    const std::string projectPath = readProjectPath(list);
    fuzzCheck(projectPath.find_first_of(std::string(" \0", 2)) == std::string::npos,
              "a project path holds no blank and no NUL");
  }
}

void checkDialogTexts(const OptionsAnswer& answer) {
  const AnalysisOptions options = convertOptions(answer);
  if (!checkOptions(options).empty()) return;
  fuzzCheck(options.requestedDisplayCount >= 3 && options.requestedDisplayCount <= 101,
            "accepted display values lie within 3..101");
  fuzzCheck(std::isfinite(options.smoothing) && options.smoothing > 0, "an accepted smoothing is positive");
  const std::vector<float> grid =
      buildDisplayGrid(options.lowerLimit, options.upperLimit, options.requestedDisplayCount);
  fuzzCheck(gridIsIncreasing(grid), "accepted options give an increasing grid");
}

// Arguments as a program gets them: texts without NUL bytes.
std::string argument(std::string text) {
  std::erase(text, '\0');
  return text;
}

void checkCommandLine(FuzzBytes& bytes, const OptionTexts& texts) {
  const std::pair<const char*, const std::string*> options[] = {{"--display-values", &texts.displayCount},
                                                                {"--smoothing", &texts.smoothing},
                                                                {"--lower", &texts.lowerLimit},
                                                                {"--upper", &texts.upperLimit}};
  std::vector<std::string> arguments;
  for (const auto& [name, text] : options) {
    switch (bytes.number(0, 2)) {
      case 0:
        break;
      case 1:
        arguments.push_back(name);
        arguments.push_back(argument(*text));
        break;
      case 2:
        arguments.push_back(std::string(name) + "=" + argument(*text));
        break;
    }
  }
  for (int extra = bytes.number(0, 3); extra > 0; --extra) arguments.push_back(argument(bytes.text(12)));

  CommandLine line;
  std::ostringstream out, err;
  const std::optional<int> status = parseArguments(*batchCommandLine(line), arguments, out, err);
  if (status == exitUsage) {
    const std::string message = err.str();
    fuzzCheck(message.rfind("marlowen-batch: ", 0) == 0, "a usage error names the program");
    fuzzCheck(std::ranges::count(message, '\n') == 2, "a usage error is one line and a pointer to --help");
  } else if (!status) {
    checkDialogTexts(line.options);
  } else {
    fuzzCheck(*status == exitFinished, "the command line is taken, refused, or asks for help");
  }
}

}  // namespace
}  // namespace marlowen::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marlowen;
  using namespace marlowen::fuzzing;
  static const testing::TempDir dir;

  FuzzBytes bytes(data, size);
  OptionsAnswer answer;
  answer.texts = {bytes.text(12), bytes.text(12), bytes.text(12), bytes.text(12)};
  answer.inputScores = bytes.flag();
  answer.monotone = bytes.flag();
  checkDialogTexts(answer);
  checkCommandLine(bytes, answer.texts);
  checkListFile(dir.file("list.txt"), bytes.rest());
  return 0;
}
