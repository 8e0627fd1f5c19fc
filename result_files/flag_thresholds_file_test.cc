/*
 * Tests of the thresholds file reader through its public functions: good text, text that must be
 * refused, the defaults written out and read back, and a path that cannot be opened. Results are
 * compared with exact equality, so both the numbers and the wording of the messages are held
 * fixed. No test needs a file on disk.
 */
#include "result_files/flag_thresholds_file.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

// The text mixes line endings on purpose: the second setting ends in "\r\n" and the last has no
// newline at all.
TEST(FlagThresholdsFile, ReadsKeysBlanksAndCommentsOverTheDefaults) {
  const FlagThresholdsRead read = parseFlagThresholds(
      "# stricter distractors\n\n  distractor_rest_floor = 0.1\r\nchance_minimum_answers=4\nweak_item_rest =0.15",
      "t.txt");
  ASSERT_TRUE(read.ok()) << read.problem;
  EXPECT_EQ(read.thresholds.distractorRestFloor, 0.1);
  EXPECT_EQ(read.thresholds.chanceMinimumAnswers, 4);
  EXPECT_EQ(read.thresholds.weakItemRest, 0.15);
  // A key the text does not give keeps its default.
  EXPECT_EQ(read.thresholds.reversedItemRest, FlagThresholds{}.reversedItemRest);
}

TEST(FlagThresholdsFile, RefusesWithFileAndLine) {
  // Where a case has two lines, the first is valid, so the expected "t.txt:2" also checks the line
  // counting.
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"weak_item_rest = 0.2\nweak_itemrest = 0.1\n", "t.txt:2: unknown key \"weak_itemrest\""},
      {"\n\ndistractor_p_value 0.01\n", "t.txt:3: expected \"key = value\""},
      {"easy_proportion = 0.9\neasy_proportion = 0.8\n", "t.txt:2: easy_proportion is given twice"},
      {"easy_proportion = 1,5\n", "t.txt:1: easy_proportion must be a number from 0 to 1, not \"1,5\""},
      {"distractor_p_value = 0\n", "t.txt:1: distractor_p_value must be a number above 0, at most 1, not \"0\""},
      {"chance_minimum_answers = 2.5\n",
       "t.txt:1: chance_minimum_answers must be a whole number from 2, not \"2.5\""},
      {"weak_item_rest = -1.5\n", "t.txt:1: weak_item_rest must be a number from -1 to 1, not \"-1.5\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseFlagThresholds(c.text, "t.txt").problem, c.problem) << c.text;
  }
}

TEST(FlagThresholdsFile, DefaultsTextReadsBackAsTheDefaults) {
  // Exact equality below holds only if the defaults are written with enough digits to read back as
  // the same doubles.
  const FlagThresholdsRead read = parseFlagThresholds(defaultFlagThresholdsText(), "defaults");
  ASSERT_TRUE(read.ok()) << read.problem;
  const FlagThresholds defaults;
  EXPECT_EQ(read.thresholds.weakItemRest, defaults.weakItemRest);
  EXPECT_EQ(read.thresholds.distractorPValue, defaults.distractorPValue);
  EXPECT_EQ(read.thresholds.chanceMinimumAnswers, defaults.chanceMinimumAnswers);
  EXPECT_EQ(read.thresholds.wrongOptionRise, defaults.wrongOptionRise);
}

TEST(FlagThresholdsFile, AFileThatCannotBeReadIsNamed) {
  EXPECT_EQ(readFlagThresholdsFile("/nonexistent/flags.txt").problem, "/nonexistent/flags.txt: cannot be read");
}

}  // namespace
}  // namespace marlowen
