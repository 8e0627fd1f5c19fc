/*
 * Checks the wording of flags and rules against full literal texts. The first test uses the
 * default thresholds, so its expectations depend on those defaults and change with them; the
 * second passes its own thresholds and checks that the text shows them. Both name options from a
 * small two-option item.
 */
#include "analysis/flag_texts.h"

#include <gtest/gtest.h>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// A multiple-choice item of two options, the second labelled "no".
testing::ItemRecords twoOptions() {
  testing::ItemRecords records;
  records.addMultipleChoice("AB", 0);
  // The label is padded with blanks to eight characters; the expected name "no (B)" shows that the
  // padding is dropped.
  records.options[1].label = "no      ";
  return records;
}

TEST(FlagTexts, EveryRuleInWords) {
  const testing::ItemRecords records = twoOptions();
  const ProjectItems items = records.view();
  const ItemView& item = items[0];
  const std::pair<ItemFlag, const char*> cases[] = {
      {{FlagRule::reversed}, "item-rest correlation below 0.00 (reversed)"},
      {{FlagRule::belowChance}, "proportion right below the chance level 1/2 (too hard)"},
      {{FlagRule::wrongOptionPositive, 1},
       "wrong option no (B) with an option-rest correlation above 0.05 and significantly above 0 (one-sided p "
       "below 0.05) (draws strong examinees)"},
      {{FlagRule::wrongOptionRises, 1},
       "wrong option no (B) whose curve rises by more than 0.05 over the upper third of the display values "
       "(draws strong examinees)"},
      {{FlagRule::rightAnswerFalls, 0},
       "right answer's curve falls by more than 0.05 from one display value to a higher one (not monotone)"},
  };
  // No option labels are passed, so the option is named by the record's own label and code.
  for (const auto& [flag, text] : cases) EXPECT_EQ(flagText(flag, item), text);
  // In general, as the report lists the rules.
  EXPECT_EQ(flagRuleText(FlagRule::belowChance),
            "proportion right below the chance level 1/answers, for multiple-choice items of at least 3 different "
            "answers (too hard)");
  EXPECT_EQ(flagRuleText(FlagRule::unchosenOption), "an option chosen by nobody");
}

TEST(FlagTexts, NameTheThresholdsTheyWereRaisedWith) {
  const FlagThresholds set{.weakItemRest = 0.3};
  EXPECT_EQ(flagRuleText(FlagRule::weak, set), "item-rest correlation below 0.30 (weak)");
  // 0.025 needs a third decimal, while the untouched p value in the same text stays at two.
  const FlagThresholds fine{.distractorRestFloor = 0.025};
  const testing::ItemRecords records = twoOptions();
  EXPECT_EQ(flagText({FlagRule::wrongOptionPositive, 1}, records.view()[0], fine),
            "wrong option no (B) with an option-rest correlation above 0.025 and significantly above 0 (one-sided p "
            "below 0.05) (draws strong examinees)");
}

}  // namespace
}  // namespace marlowen
