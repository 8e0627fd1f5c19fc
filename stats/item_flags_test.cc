#include "stats/item_flags.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

constexpr int displayCount = 6;  // the upper third: display values 5 and 6

// Items of three options, the first the right answer, each with statistics
// and curves that break no rule; a test changes one of them.
struct FlagFixture {
  testing::ItemRecords records;
  ItemAnalysis analysis;

  ItemStatistics& addItem(char type = 'M') {
    if (type == 'M') {
      records.addMultipleChoice("abc", 0);
    } else {
      records.add(type, 0, "abc", {0, 1, 2});
    }
    const std::size_t first = records.options.size() - 3;
    const std::array<int, displayCount> rising{100, 300, 500, 700, 800, 900};
    const std::array<int, displayCount> falling{500, 400, 300, 200, 120, 60};
    std::copy(rising.begin(), rising.end(), records.options[first].curve.begin());
    for (std::size_t o = first + 1; o < first + 3; ++o) {
      std::copy(falling.begin(), falling.end(), records.options[o].curve.begin());
    }
    ItemStatistics& item = analysis.items.emplace_back();
    item.itemRest = 0.5;
    item.proportionRight = 0.6;
    item.options.assign(3, AnswerStatistics{30, 0.3, 1.0, -0.2});
    item.options[0].restCorrelation = 0.5;
    item.omittedAnswers.proportion = 0.01;
    analysis.test.examinees = 100;
    return item;
  }
  std::vector<std::vector<ItemFlag>> flags() const {
    return flagItems(analysis, records.view(), displayCount);
  }
  int& curve(std::size_t item, std::size_t option, std::size_t point) {
    return records.options[item * 3 + option].curve[point];
  }
};

TEST(ItemFlags, OneFlagPerRule) {
  FlagFixture f;
  f.addItem().itemRest = 0.19;
  f.addItem().itemRest = -0.01;
  f.addItem().proportionRight = 0.951;
  f.addItem().proportionRight = 0.33;  // below chance with three options
  f.addItem().omittedAnswers.proportion = 0.051;
  f.addItem().options[2].restCorrelation = 0.01;
  f.addItem();
  f.curve(6, 1, 5) = f.curve(6, 1, 4) + 11;  // a wrong option rising over the upper third
  f.addItem();
  f.curve(7, 0, 2) = 851;  // the right answer falling from 0.851 to 0.800
  f.addItem().options[1].count = 0;
  f.addItem('S').itemRest = 0.1;  // a scale item: the item-rest rules alone apply
  f.analysis.items.back().options[1].restCorrelation = 0.3;
  f.analysis.items.back().proportionRight.reset();

  const std::vector<std::vector<ItemFlag>> expected = {
      {{FlagRule::weak}},
      {{FlagRule::reversed}},
      {{FlagRule::tooEasy}},
      {{FlagRule::belowChance}},
      {{FlagRule::manyOmitted}},
      {{FlagRule::wrongOptionPositive, 2}},
      {{FlagRule::wrongOptionRises, 1}},
      {{FlagRule::rightAnswerFalls, 0}},
      {{FlagRule::unchosenOption, 1}},
      {{FlagRule::weak}},
  };
  EXPECT_EQ(f.flags(), expected);
}

TEST(ItemFlags, ThresholdsThemselvesAndUndefinedStatisticsRaiseNothing) {
  FlagFixture f;
  ItemStatistics& edge = f.addItem();
  edge.itemRest = 0.20;
  edge.proportionRight = 0.95;
  edge.omittedAnswers.proportion = 0.05;
  edge.options[1].restCorrelation = 0.0;
  f.curve(0, 0, 2) = 550;  // falls by exactly 0.05
  f.curve(0, 2, 5) = f.curve(0, 2, 4) + 10;  // rises by exactly 0.01
  ItemStatistics& undefined = f.addItem();
  undefined.itemRest.reset();
  undefined.options[1].restCorrelation.reset();
  EXPECT_EQ(f.flags(), (std::vector<std::vector<ItemFlag>>(2)));
}

}  // namespace
}  // namespace marlowen
