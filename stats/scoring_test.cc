#include "stats/scoring.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/item_records.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

using testing::ItemRecords;
using testing::TempDir;

// Two scale items with options '1', '2', '3' of weights 0, 1, 2 each.
ItemRecords twoItems() {
  ItemRecords t;
  t.add('S', 0, "123", {0, 1, 2}).add('S', 0, "123", {0, 1, 2});
  return t;
}

ScoringResult score(const std::string& data, std::vector<float>& scores, const ItemRecords& t = twoItems()) {
  const ProjectItems items = t.view();
  return scoreDataFile(ResponseBytes(data, scores.size(), items.size()), items, scores);
}

TEST(Scoring, SumsWeightsOfChosenOptionsAndChecksVariation) {
  std::vector<float> scores(2);
  EXPECT_EQ(score("1322", scores), ScoringResult::noVariation);
  EXPECT_EQ(scores, (std::vector<float>{2, 2}));
  EXPECT_EQ(score("1321", scores), ScoringResult::varied);
  EXPECT_EQ(scores, (std::vector<float>{2, 1}));
}

TEST(Scoring, EqualScoresHaveNoVariationDespiteRoundingInTheSums) {
  // Nine scores of 3: the float sums leave q - m * m slightly above 0.
  std::vector<float> scores(9);
  EXPECT_EQ(score("323232323232323232", scores), ScoringResult::noVariation);
  EXPECT_EQ(scores, std::vector<float>(9, 3.0f));
}

TEST(Scoring, UnmatchedAndWrongCaseAnswersAddNothing) {
  ItemRecords t;
  t.add('S', 0, "AbC", {0, 1, 2}).add('S', 0, "123", {0, 1, 2});
  std::vector<float> scores(3);
  EXPECT_EQ(score("a3  C2", scores, t), ScoringResult::varied);
  EXPECT_EQ(scores, (std::vector<float>{2, 0, 3}));
}

TEST(Scoring, OptionsSharingACodeAllAdd) {
  ItemRecords t;
  t.add('S', 0, "xxy", {0.5f, 0.25f, 9}).add('S', 0, "123", {0, 0, 0});
  std::vector<float> scores(2);
  EXPECT_EQ(score("x1y1", scores, t), ScoringResult::varied);
  EXPECT_EQ(scores, (std::vector<float>{0.75f, 9}));
}

// Items left out add nothing, whether answers are weighed one by one,
// replayed for a shared code, or counted as number right.
TEST(Scoring, LeftOutItemsAddNothing) {
  ItemRecords shared;
  shared.add('S', 0, "xxy", {0.5f, 0.25f, 9}).add('S', 0, "123", {0, 1, 2});
  std::vector<float> scores(2);
  const ProjectItems sharedItems = shared.view();
  EXPECT_EQ(scoreDataFile(ResponseBytes("x3y2", 2, 2), sharedItems, scores, {true, false}), ScoringResult::varied);
  EXPECT_EQ(scores, (std::vector<float>{2, 1}));
  EXPECT_EQ(scoreDataFile(ResponseBytes("x3y2", 2, 2), sharedItems, scores, {false, true}), ScoringResult::varied);
  EXPECT_EQ(scores, (std::vector<float>{0.75f, 9}));

  ItemRecords keyed;
  for (int item = 0; item < 9; ++item) keyed.addMultipleChoice("AB", 0);
  const ProjectItems keyedItems = keyed.view();
  std::vector<bool> leftOut(9, false);
  leftOut[0] = leftOut[8] = true;
  EXPECT_EQ(scoreDataFile(ResponseBytes("AAAAAAAAAAAAAAABAB", 2, 9), keyedItems, scores, leftOut),
            ScoringResult::varied);
  EXPECT_EQ(scores, (std::vector<float>{7, 6}));
}

TEST(Scoring, RecordsAreReadInExamineeOrderAndTrailingBytesIgnored) {
  ItemRecords t = twoItems();
  t.add('S', 0, "", {});  // a third item without options
  std::vector<float> scores(2);
  EXPECT_EQ(score("33x11xtrailing", scores, t), ScoringResult::varied);
  EXPECT_EQ(scores, (std::vector<float>{4, 0}));
}

TEST(Scoring, SumIsKeptInSinglePrecision) {
  ItemRecords t;
  t.add('S', 0, "1", {16777216.0f}).add('S', 0, "1", {1}).add('S', 0, "1", {1});
  std::vector<float> scores(2);
  EXPECT_EQ(score("111000", scores, t), ScoringResult::varied);
  EXPECT_EQ(scores[0], 16777216.0f);  // each + 1 rounds away in float
}

TEST(Scoring, NoExamineesMeansNoVariation) {
  std::vector<float> scores;
  EXPECT_EQ(score("", scores), ScoringResult::noVariation);
}

TEST(Scoring, ShortOrMissingDataComputesNoScore) {
  std::vector<float> scores{7, 7, 7};
  EXPECT_EQ(score("13213", scores), ScoringResult::tooShort);
  EXPECT_EQ(scores, (std::vector<float>{0, 0, 0}));
  const ItemRecords t = twoItems();
  const ProjectItems items = t.view();
  EXPECT_EQ(scoreDataFile(ResponseFile("/nonexistent/d.exo", 3, 2), items, scores), ScoringResult::cannotRead);
}

// Items each with one option of weight 1 and others of weight 0 are scored
// by comparing eight answers at once: the same scores as adding the weights,
// for records of whole words and with items left over, with answers that
// differ from the key in one bit (the top one too) or match no option, and an
// item without a keyed option.
TEST(Scoring, NumberRightScoresCountTheKeyedAnswers) {
  const std::string alphabet{"ABCDabcd\x00\x80\xc1\xff", 12};
  for (std::size_t itemCount : {8, 13, 16, 50}) {
    ItemRecords t;
    for (std::size_t item = 0; item < itemCount; ++item) {
      if (item == 5) {
        t.add('S', 0, "AB", {0, -0.0f});
      } else {
        const std::string codes = item % 4 == 1 ? std::string("\x80\xff\x00", 3) : "ABCD";
        t.addMultipleChoice(codes, static_cast<int>(item % 3));
      }
    }
    const std::size_t n = 300;
    std::mt19937 random(static_cast<unsigned>(itemCount));
    std::string data(n * itemCount, 'A');
    for (char& answer : data) answer = alphabet[random() % alphabet.size()];
    std::vector<float> expected(n, 0.0f);
    for (std::size_t e = 0; e < n; ++e) {
      std::size_t option = 0;
      for (std::size_t item = 0; item < itemCount; ++item) {
        for (int k = 0; k < t.items[item].optionCount; ++k, ++option) {
          if (t.options[option].code == data[e * itemCount + item]) expected[e] += t.options[option].weight;
        }
      }
    }
    std::vector<float> scores(n);
    EXPECT_EQ(score(data, scores, t), ScoringResult::varied);
    EXPECT_EQ(scores, expected) << itemCount << " items";
  }
}

TEST(Scoring, LargeFileIsReadAcrossBlocksAndParts) {
  // 6 million examinees of 3 items in two parts: more than one block of the
  // reader in each, the window kept responsive between those of the first.
  const std::size_t n = 6'000'000;
  std::string data(n * 3, '1');
  for (std::size_t e = 0; e < n; e += 1000) data[e * 3 + 2] = '3';
  ItemRecords t = twoItems();
  t.add('S', 0, "123", {0, 1, 2});
  std::vector<float> scores(n);
  int blocks = 0;
  TempDir dir;
  testing::writeFile(dir.file("d.exo"), data);
  const ProjectItems items = t.view();
  ResponseFile responses(dir.file("d.exo"), n, 3, [&] { ++blocks; });
  responses.setPartCount(2);
  EXPECT_EQ(scoreDataFile(responses, items, scores), ScoringResult::varied);
  EXPECT_GT(blocks, 1);
  EXPECT_EQ(scores[0], 2);
  EXPECT_EQ(scores[1], 0);
  EXPECT_EQ(scores[n / 2 - 1000], 2);
  EXPECT_EQ(scores[n / 2], 2);
  EXPECT_EQ(scores[n / 2 + 1], 0);
  EXPECT_EQ(scores[n - 1000], 2);
  EXPECT_EQ(scores[n - 1], 0);
}

}  // namespace
}  // namespace marlowen
