#include "result_files/item_statistics_tables.h"

#include <gtest/gtest.h>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// A multiple-choice item whose right answer everybody chose, and a scale
// item with an omitted answer and a label that needs quoting.
struct TwoItems {
  testing::ItemRecords records;
  ItemAnalysis analysis;
  std::vector<std::vector<ItemFlag>> flags{{{FlagRule::tooEasy}, {FlagRule::unchosenOption, 1}},
                                           {{FlagRule::weak}, {FlagRule::manyOmitted}}};

  TwoItems() {
    records.addMultipleChoice("AB", 0);
    records.add('S', 0, "12", {0, 2.5f});
    records.options[1].label = "no      ";
    records.items[1].label = "Q2,b    ";
    ItemStatistics& all = analysis.items.emplace_back();
    all.answered = 2;
    all.mean = 1;
    all.proportionRight = 1;
    all.alphaIfDeleted = 0.5;
    all.options = {{2, 1.0, 3.5, std::nullopt}, {0, 0.0, std::nullopt, std::nullopt}};
    ItemStatistics& scale = analysis.items.emplace_back();
    scale.answered = 1;
    scale.omitted = 1;
    scale.mean = 1.25;
    scale.standardDeviation = 1.7677669529663689;
    scale.itemTotal = 1;
    scale.itemRest = 0.125;
    scale.options = {{0, 0.0, std::nullopt, std::nullopt}, {1, 0.5, 5.0, -0.25}};
    scale.omittedAnswers = {1, 0.5, 2.0, 0.25};
  }
};

TEST(ItemStatisticsTables, ItemRowsLeaveUndefinedStatisticsEmpty) {
  const TwoItems t;
  EXPECT_EQ(itemStatisticsCsv(t.records.view(), t.analysis, t.flags),
            "item,item_name,item_label,item_type,option_count,key,answered,omitted,mean,sd,proportion_right,"
            "item_total,item_rest,alpha_if_deleted,flags\n"
            "1,,,M,2,1,2,0,1.000000,0.000000,1.000000,,,0.500000,proportion right above 0.95 (too easy); "
            "option no (B) chosen by nobody\n"
            "2,\"Q2,b\",\"Q2,b\",S,2,,1,1,1.250000,1.767767,,1.000000,0.125000,,"
            "item-rest correlation below 0.20 (weak); more than 5% omitted\n");
}

TEST(ItemStatisticsTables, OptionRowsEndWithTheOmittedAnswers) {
  const TwoItems t;
  EXPECT_EQ(optionStatisticsCsv(t.records.view(), t.analysis, t.flags),
            "item,item_name,item_label,option,option_label,code,weight,right_answer,count,proportion,"
            "mean_criterion,option_rest,flags\n"
            "1,,,1,,A,1,1,2,1.000000,3.500000,,\n"
            "1,,,2,no,B,0,0,0,0.000000,,,option no (B) chosen by nobody\n"
            "1,,,omitted,,,,,0,0.000000,,,\n"
            "2,\"Q2,b\",\"Q2,b\",1,,1,0,0,0,0.000000,,,\n"
            "2,\"Q2,b\",\"Q2,b\",2,,2,2.5,0,1,0.500000,5.000000,-0.250000,\n"
            "2,\"Q2,b\",\"Q2,b\",omitted,,,,,1,0.500000,2.000000,0.250000,more than 5% omitted\n");
}

TEST(ItemStatisticsTables, EveryRuleInWords) {
  const TwoItems t;
  const ProjectItems items = t.records.view();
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
  for (const auto& [flag, text] : cases) EXPECT_EQ(flagText(flag, item), text);
  // In general, as the report lists the rules.
  EXPECT_EQ(flagRuleText(FlagRule::belowChance),
            "proportion right below the chance level 1/answers, for multiple-choice items of at least 3 different "
            "answers (too hard)");
  EXPECT_EQ(flagRuleText(FlagRule::unchosenOption), "an option chosen by nobody");
}

TEST(ItemStatisticsTables, FlagsNameTheThresholdsTheyWereRaisedWith) {
  const TwoItems t;
  const FlagThresholds set{.weakItemRest = 0.3, .omittedProportion = 0.025};
  EXPECT_EQ(flagRuleText(FlagRule::weak, set), "item-rest correlation below 0.30 (weak)");
  const std::string items = itemStatisticsCsv(t.records.view(), t.analysis, t.flags, nullptr, set);
  EXPECT_NE(items.find("item-rest correlation below 0.30 (weak); more than 2.5% omitted\n"), std::string::npos)
      << items;
  const FlagThresholds fine{.distractorRestFloor = 0.025};
  EXPECT_EQ(flagText({FlagRule::wrongOptionPositive, 1}, t.records.view()[0], fine),
            "wrong option no (B) with an option-rest correlation above 0.025 and significantly above 0 (one-sided p "
            "below 0.05) (draws strong examinees)");
}

}  // namespace
}  // namespace marlowen
