#include "result_files/item_statistics_tables.h"

#include <gtest/gtest.h>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// A multiple-choice item whose right answer everybody chose, and a scale
// item with an omitted answer and a label that needs quoting.
struct TwoItems {
  testing::ItemRecords records;
  ItemAnalysisResults analysis;

  TwoItems() {
    analysis.flags = {{{FlagRule::tooEasy}, {FlagRule::unchosenOption, 1}}, {{FlagRule::weak}, {FlagRule::manyOmitted}}};
    records.addMultipleChoice("AB", 0);
    records.add('S', 0, "12", {0, 2.5f});
    records.options[1].label = "no      ";
    records.items[1].label = "Q2,b    ";
    ItemStatistics& all = analysis.statistics.items.emplace_back();
    all.answered = 2;
    all.mean = 1;
    all.proportionRight = 1;
    all.alphaIfDeleted = 0.5;
    all.options = {{2, 1.0, 3.5, std::nullopt}, {0, 0.0, std::nullopt, std::nullopt}};
    ItemStatistics& scale = analysis.statistics.items.emplace_back();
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
  EXPECT_EQ(itemStatisticsCsv(t.records.view(), t.analysis),
            "item,item_name,item_label,item_type,option_count,key,answered,omitted,mean,sd,proportion_right,"
            "item_total,item_rest,alpha_if_deleted,flags\n"
            "1,,,M,2,1,2,0,1.000000,0.000000,1.000000,,,0.500000,proportion right above 0.95 (too easy); "
            "option no (B) chosen by nobody\n"
            "2,\"Q2,b\",\"Q2,b\",S,2,,1,1,1.250000,1.767767,,1.000000,0.125000,,"
            "item-rest correlation below 0.20 (weak); more than 5% omitted\n");
}

TEST(ItemStatisticsTables, OptionRowsEndWithTheOmittedAnswers) {
  const TwoItems t;
  EXPECT_EQ(optionStatisticsCsv(t.records.view(), t.analysis),
            "item,item_name,item_label,option,option_label,code,weight,right_answer,count,proportion,"
            "mean_criterion,option_rest,flags\n"
            "1,,,1,,A,1,1,2,1.000000,3.500000,,\n"
            "1,,,2,no,B,0,0,0,0.000000,,,option no (B) chosen by nobody\n"
            "1,,,omitted,,,,,0,0.000000,,,\n"
            "2,\"Q2,b\",\"Q2,b\",1,,1,0,0,0,0.000000,,,\n"
            "2,\"Q2,b\",\"Q2,b\",2,,2,2.5,0,1,0.500000,5.000000,-0.250000,\n"
            "2,\"Q2,b\",\"Q2,b\",omitted,,,,,1,0.500000,2.000000,0.250000,more than 5% omitted\n");
}

TEST(ItemStatisticsTables, FlagsNameTheThresholdsTheyWereRaisedWith) {
  TwoItems t;
  const FlagThresholds set{.weakItemRest = 0.3, .omittedProportion = 0.025};
  t.analysis.thresholds = set;
  const std::string items = itemStatisticsCsv(t.records.view(), t.analysis);
  EXPECT_NE(items.find("item-rest correlation below 0.30 (weak); more than 2.5% omitted\n"), std::string::npos)
      << items;
}

}  // namespace
}  // namespace marlowen
