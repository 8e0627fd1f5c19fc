#include "stats/item_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// Hands the records over one examinee at a time, so that a step that mixes
// up examinees across blocks shows it.
class RecordByRecord final : public ResponseSource {
 public:
  RecordByRecord(std::string_view bytes, std::uint64_t subjects, std::uint64_t items)
      : ResponseSource(subjects, items), bytes_(bytes) {}

 protected:
  DataStatus readRange(std::uint64_t first, std::uint64_t count, bool,
                       const RecordBlockConsumer& consume) const override {
    for (std::uint64_t e = first; e < first + count; ++e) {
      consume(reinterpret_cast<const unsigned char*>(bytes_.data()) + e * itemCount(), 1, e);
    }
    return DataStatus::ok;
  }

 private:
  std::string_view bytes_;
};

// Six examinees, four items: A (right answer a), B (everybody right), C (two
// omitted answers, the blank) and D, a questionnaire item weighing its
// codes 1, 2, 3, 4 as 0, 1, 2, 4. Test scores 7, 5, 3, 3, 1, 2.
struct HandWorked {
  testing::ItemRecords records;
  std::string answers = "a114" "a113" "b103" "a1 2" "c101" "b1 2";
  std::vector<float> scores{7, 5, 3, 3, 1, 2};

  HandWorked() {
    records.addMultipleChoice("abc", 0).addMultipleChoice("10", 0).addMultipleChoice("10", 0);
    records.add('S', 0, "1234", {0, 1, 2, 4});
  }
  ItemAnalysis analyse(RestScore rest = RestScore::criterionMinusItem) const {
    ItemAnalysis analysis;
    EXPECT_EQ(analyseItems(RecordByRecord(answers, 6, 4), records.view(), scores, rest, analysis), DataStatus::ok);
    return analysis;
  }
};

constexpr double tight = 1e-12;

TEST(ItemStatistics, HandWorkedItems) {
  const ItemAnalysis analysis = HandWorked().analyse();
  ASSERT_EQ(analysis.items.size(), 4u);
  // Per item: mean and standard deviation of the item score, the correlations
  // with the test score and with the rest score, alpha without the item.
  struct Expected {
    std::uint64_t answered, omitted;
    double mean, deviation;
    std::optional<double> right, total, rest;
    double alphaIfDeleted;
  };
  const Expected expected[] = {
      {6, 0, 0.5, 0.5477225575051661, 0.5, 0.757936728959867, 0.6123724356957945, 0.5},
      // Everybody right: nothing to correlate, shown as nothing.
      {6, 0, 1.0, 0.0, 1.0, std::nullopt, std::nullopt, 0.723404255319149},
      {4, 2, 1.0 / 3, 0.5163977794943223, 1.0 / 3, 0.8932370012631204, 0.8244848578954475, 0.40449438202247223},
      {6, 0, 5.0 / 3, 1.3662601021279464, std::nullopt, 0.9453131868733219, 0.6948083337796511, 0.6206896551724139},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ItemStatistics& item = analysis.items[i];
    const Expected& e = expected[i];
    EXPECT_EQ(item.answered, e.answered);
    EXPECT_EQ(item.omitted, e.omitted);
    EXPECT_NEAR(item.mean, e.mean, tight);
    EXPECT_NEAR(item.standardDeviation, e.deviation, tight);
    ASSERT_EQ(item.proportionRight.has_value(), e.right.has_value());
    if (e.right) {
      EXPECT_NEAR(*item.proportionRight, *e.right, tight);
    }
    ASSERT_EQ(item.itemTotal.has_value(), e.total.has_value());
    ASSERT_EQ(item.itemRest.has_value(), e.rest.has_value());
    if (e.total) {
      EXPECT_NEAR(*item.itemTotal, *e.total, tight);
    }
    if (e.rest) {
      EXPECT_NEAR(*item.itemRest, *e.rest, tight);
    }
    ASSERT_TRUE(item.alphaIfDeleted);
    EXPECT_NEAR(*item.alphaIfDeleted, e.alphaIfDeleted, tight);

    // Every examinee is counted once: under an option or as omitted.
    std::uint64_t counted = item.omittedAnswers.count;
    for (const AnswerStatistics& option : item.options) counted += option.count;
    EXPECT_EQ(counted, 6u);
  }

  const TestStatistics& test = analysis.test;
  EXPECT_EQ(test.examinees, 6u);
  EXPECT_EQ(test.items, 4u);
  EXPECT_NEAR(test.mean, 3.5, tight);
  EXPECT_NEAR(test.standardDeviation, 2.16794833886788, tight);
  ASSERT_TRUE(test.alpha && test.standardError);
  EXPECT_NEAR(*test.alpha, 0.6430260047281324, tight);
  EXPECT_NEAR(*test.standardError, 1.2952906151816965, tight);
}

TEST(ItemStatistics, HandWorkedOptions) {
  const ItemAnalysis analysis = HandWorked().analyse();
  struct Expected {
    std::size_t item;
    int option;  // -1: the omitted answers
    std::uint64_t count;
    std::optional<double> meanCriterion, restCorrelation;
  };
  const Expected expected[] = {
      {0, 0, 3, 5.0, 0.6123724356957945},
      {0, 1, 2, 2.5, -0.21650635094610965},
      {0, 2, 1, 1.0, -0.5477225575051663},
      {0, -1, 0, std::nullopt, std::nullopt},
      // Chosen by everybody, by nobody: no correlation either way.
      {1, 0, 6, 3.5, std::nullopt},
      {1, 1, 0, std::nullopt, std::nullopt},
      {2, -1, 2, 2.5, -0.29981267559834457},
      {3, 0, 1, 1.0, -0.4152273992686999},
      {3, 2, 2, 4.0, 0.13130643285972254},
      {3, 3, 1, 7.0, 0.5813183589761797},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(::testing::Message() << "item " << e.item << " option " << e.option);
    const ItemStatistics& item = analysis.items[e.item];
    const AnswerStatistics& answer =
        e.option < 0 ? item.omittedAnswers : item.options[static_cast<std::size_t>(e.option)];
    EXPECT_EQ(answer.count, e.count);
    EXPECT_NEAR(answer.proportion, e.count / 6.0, tight);
    ASSERT_EQ(answer.meanCriterion.has_value(), e.meanCriterion.has_value());
    if (e.meanCriterion) {
      EXPECT_NEAR(*answer.meanCriterion, *e.meanCriterion, tight);
    }
    ASSERT_EQ(answer.restCorrelation.has_value(), e.restCorrelation.has_value());
    if (e.restCorrelation) {
      EXPECT_NEAR(*answer.restCorrelation, *e.restCorrelation, tight);
    }
  }
}

TEST(ItemStatistics, AGivenCriterionIsTheRestScoreAsItIs) {
  HandWorked data;
  data.scores = {6, 4, 5, 1, 2, 3};
  const ItemAnalysis analysis = data.analyse(RestScore::criterion);
  const ItemStatistics& a = analysis.items[0];
  ASSERT_TRUE(a.itemTotal && a.itemRest);
  EXPECT_EQ(*a.itemRest, *a.itemTotal);
  // Item A against 6, 4, 5, 1, 2, 3: its right answers average 11/3 against
  // the others' 10/3.
  EXPECT_NEAR(*a.itemTotal, 0.09759000729485331, tight);
  EXPECT_NEAR(*a.options[0].meanCriterion, 11.0 / 3, tight);
  // The test score is still the sum of the item scores.
  EXPECT_NEAR(analysis.test.mean, 3.5, tight);
  EXPECT_NEAR(*analysis.test.alpha, 0.6430260047281324, tight);
}

TEST(ItemStatistics, MillionsOfExamineesFarFromZeroLoseNothing) {
  // The six examinees a quarter of a million times over, every score moved
  // by a million: the statistics of the copies are the original's.
  HandWorked data;
  const ItemAnalysis original = data.analyse(RestScore::criterion);
  constexpr std::size_t copies = 250000;
  std::string answers;
  std::vector<float> scores;
  for (std::size_t c = 0; c < copies; ++c) {
    answers += data.answers;
    for (const float s : data.scores) scores.push_back(s + 1e6f);
  }
  ItemAnalysis large;
  ASSERT_EQ(analyseItems(ResponseBytes(answers, 6 * copies, 4), data.records.view(), scores,
                         RestScore::criterion, large),
            DataStatus::ok);
  for (std::size_t i : {0u, 2u, 3u}) {
    EXPECT_NEAR(*large.items[i].itemTotal, *original.items[i].itemTotal, 1e-9);
    EXPECT_NEAR(*large.items[i].options[0].meanCriterion, *original.items[i].options[0].meanCriterion + 1e6, 1e-6);
  }
  EXPECT_NEAR(*large.test.alpha, *original.test.alpha, 1e-9);
}

// Examinees read in parts at once, each part's test scores counted from its
// own first examinee's, add up to the statistics of one front-to-back pass:
// with every examinee a part of its own, with parts of unequal size and with
// parts that hold nobody.
TEST(ItemStatistics, PartsAddUpToOnePass) {
  const HandWorked data;
  for (const RestScore rest : {RestScore::criterionMinusItem, RestScore::criterion}) {
    const ItemAnalysis one = data.analyse(rest);
    for (const int parts : {2, 4, 6, 9}) {
      SCOPED_TRACE(parts);
      RecordByRecord responses(data.answers, 6, 4);
      responses.setPartCount(parts);
      ItemAnalysis split;
      ASSERT_EQ(analyseItems(responses, data.records.view(), data.scores, rest, split), DataStatus::ok);
      EXPECT_NEAR(split.test.mean, one.test.mean, tight);
      EXPECT_NEAR(split.test.standardDeviation, one.test.standardDeviation, tight);
      EXPECT_NEAR(*split.test.alpha, *one.test.alpha, tight);
      for (std::size_t i = 0; i < one.items.size(); ++i) {
        const ItemStatistics& a = split.items[i];
        const ItemStatistics& b = one.items[i];
        EXPECT_EQ(a.omitted, b.omitted);
        EXPECT_NEAR(a.mean, b.mean, tight);
        EXPECT_EQ(a.itemRest.has_value(), b.itemRest.has_value());
        if (b.itemRest) {
          EXPECT_NEAR(*a.itemRest, *b.itemRest, tight);
        }
        if (b.itemTotal) {
          EXPECT_NEAR(*a.itemTotal, *b.itemTotal, tight);
        }
        EXPECT_NEAR(*a.alphaIfDeleted, *b.alphaIfDeleted, tight) << i;
        for (std::size_t o = 0; o < b.options.size(); ++o) {
          EXPECT_EQ(a.options[o].count, b.options[o].count);
          EXPECT_EQ(a.options[o].restCorrelation.has_value(), b.options[o].restCorrelation.has_value());
          if (b.options[o].restCorrelation) {
            EXPECT_NEAR(*a.options[o].restCorrelation, *b.options[o].restCorrelation, tight);
          }
        }
      }
    }
  }
}

TEST(ItemStatistics, TooFewItemsOrExamineesLeaveTheTestStatisticsOpen) {
  testing::ItemRecords one;
  one.addMultipleChoice("10", 0);
  const std::vector<float> scores{1, 0, 1};
  ItemAnalysis analysis;
  ASSERT_EQ(analyseItems(ResponseBytes("101", 3, 1), one.view(), scores, RestScore::criterionMinusItem, analysis),
            DataStatus::ok);
  EXPECT_FALSE(analysis.test.alpha);
  EXPECT_FALSE(analysis.test.standardError);
  EXPECT_FALSE(analysis.items[0].alphaIfDeleted);
  // With one item the rest score is 0 for everybody.
  EXPECT_TRUE(analysis.items[0].itemTotal);
  EXPECT_FALSE(analysis.items[0].itemRest);

  ItemAnalysis none;
  ASSERT_EQ(analyseItems(ResponseBytes("", 0, 1), one.view(), {}, RestScore::criterionMinusItem, none),
            DataStatus::ok);
  EXPECT_EQ(none.test.examinees, 0u);
  EXPECT_EQ(none.items[0].options[0].proportion, 0.0);
  EXPECT_FALSE(none.items[0].proportionRight);
}

TEST(ItemStatistics, ShortDataAreReported) {
  const HandWorked data;
  ItemAnalysis analysis;
  EXPECT_EQ(analyseItems(ResponseBytes(data.answers.substr(0, 10), 6, 4), data.records.view(), data.scores,
                         RestScore::criterionMinusItem, analysis),
            DataStatus::tooShort);
}

}  // namespace
}  // namespace marlowen
