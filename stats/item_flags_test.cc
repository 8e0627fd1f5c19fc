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

  ItemStatistics& addItem(char type = 'M', const std::string& codes = "abc") {
    if (type == 'M') {
      records.addMultipleChoice(codes, 0);
    } else {
      records.add(type, 0, codes, {0, 1, 2});
    }
    const std::size_t first = records.options.size() - codes.size();
    const std::array<int, displayCount> rising{100, 300, 500, 700, 800, 900};
    const std::array<int, displayCount> falling{500, 400, 300, 200, 120, 60};
    std::copy(rising.begin(), rising.end(), records.options[first].curve.begin());
    for (std::size_t o = first + 1; o < records.options.size(); ++o) {
      std::copy(falling.begin(), falling.end(), records.options[o].curve.begin());
    }
    ItemStatistics& item = analysis.items.emplace_back();
    item.itemRest = 0.5;
    item.proportionRight = 0.6;
    item.options.assign(codes.size(), AnswerStatistics{30, 0.3, 1.0, -0.2});
    item.options[0].restCorrelation = 0.5;
    item.omittedAnswers.proportion = 0.01;
    analysis.test.examinees = 100;
    return item;
  }
  // The flags by the stored curves, checked against those by the same
  // curves as the analysis holds them.
  std::vector<std::vector<ItemFlag>> flags() const {
    CurveTable<int> smoothed(records.options.size(), displayCount);
    for (std::size_t k = 0; k < records.options.size(); ++k) {
      std::copy_n(records.options[k].curve.begin(), displayCount, smoothed.row(k).begin());
    }
    std::vector<std::vector<ItemFlag>> stored = flagItems(analysis, records.view(), displayCount);
    EXPECT_EQ(flagItems(analysis, records.view(), smoothed), stored);
    return stored;
  }
  // For items of three options.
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
  f.addItem().options[2].restCorrelation = 0.3;
  f.addItem();
  f.curve(6, 1, 5) = f.curve(6, 1, 4) + 51;  // a wrong option rising over the upper third
  f.addItem();
  f.curve(7, 0, 2) = 851;  // the right answer falling from 0.851 to 0.800
  f.addItem().options[1].count = 0;
  f.addItem('S').itemRest = 0.1;  // a scale item: the item-rest rules alone apply
  f.analysis.items.back().options[1].restCorrelation = 0.3;
  f.analysis.items.back().proportionRight.reset();

  const std::vector<std::vector<ItemFlag>> expected = {
      {{FlagRule::weak}},
      {{FlagRule::weak}, {FlagRule::reversed}},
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
  edge.options[1].restCorrelation = 0.05;
  f.curve(0, 0, 2) = 550;  // falls by exactly 0.05
  f.curve(0, 2, 5) = f.curve(0, 2, 4) + 50;  // rises by exactly 0.05
  ItemStatistics& undefined = f.addItem();
  undefined.itemRest.reset();
  undefined.options[1].restCorrelation.reset();
  EXPECT_EQ(f.flags(), (std::vector<std::vector<ItemFlag>>(2)));
}

// The chance level only where examinees can guess among at least three
// answers, counted as distinct codes.
TEST(ItemFlags, ChanceLevelNeedsEnoughAnswersToGuessFrom) {
  const struct {
    std::string codes;
    double proportionRight;
    bool tooHard;
  } cases[] = {
      {"ab", 0.30, false},    // a right/wrong task, hard but discriminating
      {"abc", 0.30, true},    // below 1/3
      {"abcd", 0.30, false},  // above 1/4
      {"abcd", 0.24, true},
      {"abb", 0.30, false},   // two codes: two answers, no guessing rule
      {"abbc", 0.32, true},   // three answers: 1/3
  };
  for (const auto& c : cases) {
    FlagFixture f;
    ItemStatistics& item = f.addItem('M', c.codes);
    item.proportionRight = c.proportionRight;
    item.itemRest = 0.434;
    const std::vector<ItemFlag> expected =
        c.tooHard ? std::vector<ItemFlag>{{FlagRule::belowChance}} : std::vector<ItemFlag>{};
    EXPECT_EQ(f.flags()[0], expected) << c.codes << " " << c.proportionRight;
  }
  FlagFixture twoAllowed;
  twoAllowed.addItem('M', "ab").proportionRight = 0.4;
  EXPECT_EQ(flagItems(twoAllowed.analysis, twoAllowed.records.view(), displayCount, {.chanceMinimumAnswers = 2})[0],
            std::vector<ItemFlag>{{FlagRule::belowChance}});
}

// A wrong option's positive option-rest correlation counts only above the
// floor and when it is unlikely under no correlation at all.
TEST(ItemFlags, DistractorNeedsACorrelationAboveTheFloorAndSignificant) {
  const struct {
    double r;
    std::uint64_t examinees;
    bool flagged;
  } cases[] = {
      {0.002, 5000, false},  // trivial, however many examinees
      {0.02, 1525, false},   // below the floor
      {0.037, 5000, false},  // significant, but below the floor
      {0.06, 100, false},    // above the floor, p = 0.28
      {0.06, 5000, true},    // p = 1.1e-5
      {0.30, 100, true},
  };
  for (const auto& c : cases) {
    FlagFixture f;
    f.addItem().options[1].restCorrelation = c.r;
    f.analysis.test.examinees = c.examinees;
    const std::vector<ItemFlag> expected =
        c.flagged ? std::vector<ItemFlag>{{FlagRule::wrongOptionPositive, 1}} : std::vector<ItemFlag>{};
    EXPECT_EQ(f.flags()[0], expected) << c.r << " over " << c.examinees;
  }
}

TEST(ItemFlags, CorrelationPValueFromFishersZ) {
  // pnorm(atanh(r) * sqrt(n - 3), lower.tail = FALSE) in R.
  EXPECT_NEAR(correlationPValue(0.06, 100), 2.77045130765515e-01, 1e-12);
  EXPECT_NEAR(correlationPValue(0.06, 5000), 1.08583212068812e-05, 1e-16);
  EXPECT_NEAR(correlationPValue(0.2, 50), 8.22850339083928e-02, 1e-12);
  EXPECT_NEAR(correlationPValue(-0.1, 30), 6.98941214572339e-01, 1e-12);
  EXPECT_EQ(correlationPValue(0.9, 3), 1.0);  // too few pairs to say anything
  EXPECT_EQ(correlationPValue(1.0, 50), 0.0);
}

}  // namespace
}  // namespace marlowen
