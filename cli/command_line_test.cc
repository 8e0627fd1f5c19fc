/*
 * Drives the parser from batchCommandLine with argument lists and compares the CommandLine it
 * fills, the status and the texts written for the user. Every test goes through parse, which
 * builds a new CommandLine and a new parser, so no option carries over from one call to the next.
 * A status of nullopt means the arguments were accepted and the run may go on; exitUsage means
 * they were refused, and exitFinished that help or version was all that was asked. Apart from the
 * threshold files, the paths given need not exist.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/program_style.h"
#include "tests/support/number_texts.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

// One parse's outcome: the filled line, the status and what was written to the two streams. The
// status must be looked at first, since after a refusal the line may be only partly filled.
struct Parsed {
  CommandLine line;
  std::optional<int> status;
  std::string out, err;
};

Parsed parse(const std::vector<std::string>& arguments) {
  Parsed parsed;
  std::ostringstream out, err;
  // The parser lives only until the end of this statement. It refers to parsed.line, so it has to
  // be gone before parsed is returned and possibly moved.
  parsed.status = parseArguments(*batchCommandLine(parsed.line), arguments, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(CommandLine, DefaultsAreTheDialogTexts) {
  const Parsed parsed = parse({"list.txt"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  const CommandLine& line = parsed.line;
  EXPECT_EQ(line.listPath, "list.txt");
  EXPECT_EQ(line.options.texts.displayCount, "51");
  // The numbers are compared as texts: "0.50" must keep its last zero, which a conversion to a
  // number and back would lose.
  EXPECT_EQ(line.options.texts.smoothing, "0.50");
  EXPECT_EQ(line.options.texts.lowerLimit, "-2.5");
  EXPECT_EQ(line.options.texts.upperLimit, "2.5");
  EXPECT_FALSE(line.options.inputScores);
  EXPECT_FALSE(line.options.monotone);
  EXPECT_FALSE(line.options.cancelled);
  EXPECT_EQ(line.policy, QuestionPolicy::ask);
  EXPECT_FALSE(line.suggestSmoothing);
  EXPECT_FALSE(line.examineeScores);
  EXPECT_FALSE(line.itemStatistics);
}

TEST(CommandLine, EveryOption) {
  // A value may start with a minus sign ("-3" after --lower) and may be joined with = or follow as
  // the next argument. After "--" everything is a file name, which lets "-odd name.txt" through
  // although it begins like an option.
  const Parsed parsed = parse({"--display-values", "41", "--smoothing=0.4", "--lower", "-3", "--upper=3",
                               "--input-scores", "--monotone", "--yes", "--examinee-scores", "--item-statistics", "--",
                               "-odd name.txt"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  const CommandLine& line = parsed.line;
  EXPECT_EQ(line.options.texts.displayCount, "41");
  EXPECT_EQ(line.options.texts.smoothing, "0.4");
  EXPECT_EQ(line.options.texts.lowerLimit, "-3");
  EXPECT_EQ(line.options.texts.upperLimit, "3");
  EXPECT_TRUE(line.options.inputScores);
  EXPECT_TRUE(line.options.monotone);
  EXPECT_EQ(line.policy, QuestionPolicy::yes);
  EXPECT_EQ(line.listPath, "-odd name.txt");
  EXPECT_TRUE(line.examineeScores);
  EXPECT_TRUE(line.itemStatistics);
  EXPECT_FALSE(line.suggestSmoothing);

  // Parsed on its own because --suggest-smoothing is refused together with --examinee-scores or
  // --item-statistics, both given above.
  const Parsed suggestion = parse({"--suggest-smoothing", "--display-values=31", "list.txt"});
  ASSERT_EQ(suggestion.status, std::nullopt) << suggestion.err;
  EXPECT_TRUE(suggestion.line.suggestSmoothing);
  EXPECT_EQ(suggestion.line.options.texts.displayCount, "31");

  // purify is on unless --no-purify is given.
  const Parsed comparison = parse({"--compare-groups", "list.txt"});
  ASSERT_EQ(comparison.status, std::nullopt) << comparison.err;
  EXPECT_TRUE(comparison.line.groups.purify);
  const Parsed whole = parse({"--compare-groups", "--no-purify", "list.txt"});
  ASSERT_EQ(whole.status, std::nullopt) << whole.err;
  EXPECT_FALSE(whole.line.groups.purify);
}

TEST(CommandLine, NumbersAreTakenWholeOrRefused) {
  struct Case {
    std::vector<std::string> arguments;
    bool accepted;
  };
  // A digit on one side of the point is enough (".5", "+2.", "5.E-3"), but an exponent needs
  // digits of its own, so "1e" and "1e+" fail. --display-values takes whole numbers only: "51.0"
  // is refused though its value is whole.
  for (const Case& c : {Case{{"--smoothing", "1e30"}, true}, Case{{"--smoothing", "-1"}, true},
                        Case{{"--smoothing", ".5"}, true}, Case{{"--lower", "+2."}, true},
                        Case{{"--display-values", "0"}, true}, Case{{"--display-values", "102"}, true},
                        Case{{"--smoothing", "abc"}, false}, Case{{"--smoothing", "0.5abc"}, false},
                        Case{{"--smoothing", "1,5"}, false}, Case{{"--upper", ""}, false},
                        Case{{"--display-values", "51.0"}, false}, Case{{"--display-values", " 5"}, false},
                        Case{{"--smoothing", "."}, false}, Case{{"--smoothing", "1e"}, false},
                        Case{{"--smoothing", "1e+"}, false}, Case{{"--smoothing", "5.E-3"}, true},
                        // Far longer than any number, and no harm done.
                        Case{{"--smoothing", std::string(200000, '1')}, true},
                        Case{{"--display-values", std::string(200000, '7')}, true}}) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("a.txt");
    const Parsed parsed = parse(arguments);
    // The second arm is spelled as an optional because nullopt and a plain int have no common
    // type. At most 20 characters of the value are shown, so that a failure with 200000 digits
    // stays readable.
    EXPECT_EQ(parsed.status, c.accepted ? std::nullopt : std::optional<int>(exitUsage))
        << c.arguments[0] << " " << c.arguments[1].substr(0, 20);
    if (!c.accepted) {
      EXPECT_NE(parsed.err.find(c.arguments[0]), std::string::npos) << parsed.err;
    }
  }
}

// The options are checked for the form of a number only: a value too large
// for any type is the options' checks' to refuse, as the dialog's would.
TEST(CommandLine, SharedNumberTexts) {
  for (const testing::NumberTextCase& c : testing::numberTextCases()) {
    const Parsed count = parse({"--display-values=" + c.text, "a.txt"});
    // A text is refused only when it is neither a whole number nor too large for one.
    EXPECT_EQ(count.status.has_value(), !c.integer && !c.tooLarge) << '"' << c.text << '"';
    const Parsed smoothing = parse({"--smoothing=" + c.text, "a.txt"});
    EXPECT_EQ(smoothing.status.has_value(), !c.decimal && !c.tooLarge) << '"' << c.text << '"';
    if (!smoothing.status) {
      EXPECT_EQ(smoothing.line.options.texts.smoothing, c.text);
    }
  }
}

TEST(CommandLine, UsageErrorsAreOneLineAndAPointerToHelp) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"a.txt", "b.txt"}, {"--yes", "--no", "a.txt"}, {"--fast", "a.txt"},
        {"--suggest-smoothing", "--examinee-scores", "a.txt"}, {"--item-statistics", "--suggest-smoothing", "a.txt"},
        {"a.txt", "--smoothing"}, {"--smoothing", "abc", "a.txt"}, {"--lower", "1\n2", "a.txt"},
        {"a.txt", "b\r\n.txt"}}) {
    const Parsed parsed = parse(arguments);
    EXPECT_EQ(parsed.status, exitUsage);
    EXPECT_EQ(parsed.out, "");
    ASSERT_EQ(parsed.err.rfind("marlowen-batch: ", 0), 0u) << parsed.err;
    // One line end is the message's and one the pointer's. Some of the arguments hold line breaks
    // themselves, so the count also shows that these do not reach the message raw.
    EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 2) << parsed.err;
    EXPECT_NE(parsed.err.find("Run marlowen-batch --help for more information."), std::string::npos);
  }
}

TEST(CommandLine, FlagThresholdsFromAFileWithTheItemStatistics) {
  testing::TempDir dir;
  const std::string good = dir.file("flags.txt");
  testing::writeFile(good, "# stricter\ndistractor_rest_floor = 0.1\n");
  const Parsed parsed = parse({"--item-statistics", "--flag-thresholds", good, "a.txt"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.line.flagThresholds.distractorRestFloor, 0.1);
  // A key that the file leaves out keeps its default.
  EXPECT_EQ(parsed.line.flagThresholds.weakItemRest, FlagThresholds{}.weakItemRest);

  const std::string bad = dir.file("bad.txt");
  testing::writeFile(bad, "weak_item_rest = 0.3\nwrong_option_rize = 0.1\n");
  const Parsed refused = parse({"--item-statistics", "--flag-thresholds", bad, "a.txt"});
  EXPECT_EQ(refused.status, exitUsage);
  // The file's first line is valid, so the 2 shows that the message points at the line of the
  // wrong key, counted from 1.
  EXPECT_NE(refused.err.find(bad + ":2: unknown key \"wrong_option_rize\""), std::string::npos) << refused.err;
  // Every analysis writes the item analysis: the thresholds need no other option.
  EXPECT_EQ(parse({"--flag-thresholds", good, "a.txt"}).status, std::nullopt);
  // The smoothing suggestion takes the place of the analysis, so thresholds given with it are
  // refused.
  EXPECT_EQ(parse({"--suggest-smoothing", "--flag-thresholds", good, "a.txt"}).status, exitUsage);
}

TEST(CommandLine, TraitMethodForTheExamineeFile) {
  EXPECT_EQ(parse({"--examinee-scores", "a.txt"}).line.traitMethod, TraitMethod::maximumLikelihood);
  const Parsed eap = parse({"--examinee-scores", "--trait", "eap", "a.txt"});
  ASSERT_EQ(eap.status, std::nullopt) << eap.err;
  EXPECT_EQ(eap.line.traitMethod, TraitMethod::expectedPosterior);
  EXPECT_EQ(parse({"--examinee-scores", "--trait=mle", "a.txt"}).line.traitMethod, TraitMethod::maximumLikelihood);
  const Parsed unknown = parse({"--examinee-scores", "--trait", "map", "a.txt"});
  EXPECT_EQ(unknown.status, exitUsage);
  EXPECT_NE(unknown.err.find("\"map\" is not mle or eap"), std::string::npos) << unknown.err;
  EXPECT_EQ(parse({"--trait", "eap", "a.txt"}).status, exitUsage);  // no traits without the examinee file
}

TEST(CommandLine, HelpAndVersion) {
  // No list file is given here, which alone would be a usage error; --help and --version end the
  // parse before that is checked.
  const Parsed help = parse({"--help"});
  EXPECT_EQ(help.status, exitFinished);
  EXPECT_NE(help.out.find("--display-values"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
  for (const char* explained : {"--suggest-smoothing", "--examinee-scores", "1.06 n^(-1/5)", "CV(h) =",
                                "standard_error = 1 / sqrt(I(trait))", "--trait eap", "Read the table as", "--item-statistics", "alpha_if_deleted",
                                "--flag-thresholds", "(too hard)", "distractor_rest_floor = 0.05"}) {
    EXPECT_NE(help.out.find(explained), std::string::npos) << explained;
  }

  const Parsed version = parse({"--version"});
  EXPECT_EQ(version.status, exitFinished);
  EXPECT_EQ(version.out, "marlowen-batch " + std::string(marlowenVersion()) + "\n");
}

}  // namespace
}  // namespace marlowen
