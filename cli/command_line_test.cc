#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

std::optional<CommandLine> parse(std::vector<std::string> arguments, std::string& problem) {
  return parseCommandLine(arguments, problem);
}

TEST(CommandLine, DefaultsAreTheDialogTexts) {
  std::string problem;
  const auto line = parse({"list.txt"}, problem);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->listPath, "list.txt");
  EXPECT_EQ(line->options.texts.displayCount, "51");
  EXPECT_EQ(line->options.texts.smoothing, "0.50");
  EXPECT_EQ(line->options.texts.lowerLimit, "-2.5");
  EXPECT_EQ(line->options.texts.upperLimit, "2.5");
  EXPECT_FALSE(line->options.inputScores);
  EXPECT_FALSE(line->options.monotone);
  EXPECT_FALSE(line->options.cancelled);
  EXPECT_EQ(line->policy, QuestionPolicy::ask);
}

TEST(CommandLine, EveryOption) {
  std::string problem;
  const auto line = parse({"--display-values", "41", "--smoothing=0.4", "--lower", "-3", "--upper=3",
                           "--input-scores", "--monotone", "--yes", "--", "-odd name.txt"},
                          problem);
  ASSERT_TRUE(line) << problem;
  EXPECT_EQ(line->options.texts.displayCount, "41");
  EXPECT_EQ(line->options.texts.smoothing, "0.4");
  EXPECT_EQ(line->options.texts.lowerLimit, "-3");
  EXPECT_EQ(line->options.texts.upperLimit, "3");
  EXPECT_TRUE(line->options.inputScores);
  EXPECT_TRUE(line->options.monotone);
  EXPECT_EQ(line->policy, QuestionPolicy::yes);
  EXPECT_EQ(line->listPath, "-odd name.txt");
}

TEST(CommandLine, Problems) {
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;
  };
  for (const Case& c : {Case{{}, "no list file given"},
                        Case{{"a.txt", "b.txt"}, "more than one list file"},
                        Case{{"--yes", "--no", "a.txt"}, "--yes and --no exclude each other"},
                        Case{{"--fast", "a.txt"}, "unknown option --fast"},
                        Case{{"a.txt", "--smoothing"}, "--smoothing needs a value"}}) {
    std::string problem;
    EXPECT_FALSE(parse(c.arguments, problem));
    EXPECT_EQ(problem, c.problem);
  }
  std::string problem;
  const auto help = parse({"--help"}, problem);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
}

}  // namespace
}  // namespace marlowen
