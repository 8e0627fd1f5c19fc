#include "stats/ranked_answers.h"

#include <gtest/gtest.h>

#include <vector>

#include "stats/display_grid.h"
#include "stats/rank_scores.h"
#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// Tied scores: the caller's scores stay as given, the copy has its ties
// broken exactly as rankScores breaks them, and every examinee is counted in
// the bin of its normal score.
TEST(RankedAnswers, ReadsTheScoresAndCountsEveryExamineeInItsBin) {
  testing::ItemRecords records;
  records.addMultipleChoice("AB", 0);
  const ProjectItems items = records.view();
  const std::vector<float> scores = {1, 0, 1, 1, 0, 1};
  const ResponseBytes responses("ABAABA", scores.size(), 1);
  const std::vector<float> grid = buildDisplayGrid(-1.0f, 1.0f, 3);

  RankedAnswers ranked;
  ASSERT_EQ(countRankedAnswers(scores, grid, responses, items, ranked), DataStatus::ok);
  EXPECT_EQ(scores, (std::vector<float>{1, 0, 1, 1, 0, 1}));

  std::vector<float> inPlace = scores;
  std::vector<int> order(scores.size());
  std::vector<float> normal(scores.size());
  std::array<float, 5> quantiles{};
  rankScores(inPlace, order, normal, quantiles);
  EXPECT_EQ(ranked.tieBrokenScores, inPlace);
  EXPECT_NE(ranked.tieBrokenScores, scores);
  EXPECT_EQ(ranked.scoreOrder, order);
  EXPECT_EQ(ranked.normalScores, normal);
  EXPECT_EQ(ranked.scoreQuantiles, quantiles);

  const std::vector<std::uint8_t> bins = binExaminees(grid, normal);
  ASSERT_EQ(ranked.counts.binCount(), 3);
  for (int bin = 0; bin < 3; ++bin) {
    std::uint32_t inBin = 0, choseA = 0;
    for (std::size_t e = 0; e < bins.size(); ++e) {
      if (bins[e] != bin) continue;
      ++inBin;
      if ("ABAABA"[e] == 'A') ++choseA;
    }
    EXPECT_EQ(ranked.counts.binSize(bin), inBin) << bin;
    EXPECT_EQ(ranked.counts.chosen(0, bin, 0), choseA) << bin;
  }
}

// Counted in parts read at once, the counts are those of one pass: two
// items, one with two options sharing a code and answers that are no code,
// over examinees that do not divide evenly between the parts.
TEST(RankedAnswers, CountsInPartsAddUpToThoseOfOnePass) {
  testing::ItemRecords records;
  records.addMultipleChoice("ABC", 0);
  records.add('S', 0, "1223", {0, 1, 1, 2});
  const ProjectItems items = records.view();
  const std::string answers = "A1B2C3x2A9B1C2A3B1A2C1";
  const std::size_t examinees = answers.size() / 2;
  std::vector<std::uint8_t> bins(examinees);
  for (std::size_t e = 0; e < examinees; ++e) bins[e] = static_cast<std::uint8_t>(e * 5 % 4);

  const auto countIn = [&](int parts) {
    ResponseBytes responses(answers, examinees, 2);
    responses.setPartCount(parts);
    AnswerCounts counts;
    EXPECT_EQ(countAnswers(responses, items, bins, 4, counts), DataStatus::ok);
    std::vector<std::uint32_t> all;
    for (int bin = 0; bin < 4; ++bin) {
      all.push_back(counts.binSize(bin));
      for (std::size_t option = 0; option < items.optionTotal(); ++option) {
        all.push_back(counts.chosen(option < 3 ? 0 : 1, bin, static_cast<int>(option)));
      }
    }
    return all;
  };
  const std::vector<std::uint32_t> onePass = countIn(1);
  EXPECT_EQ(onePass[0], 3u);                  // examinees 0, 4, 8 in bin 0
  EXPECT_EQ(onePass[1 * 8 + 1 + 5], 2u);      // code 2 of the second item in bin 1: examinees 1, 9
  for (int parts : {2, 3, 11}) EXPECT_EQ(countIn(parts), onePass) << parts << " parts";
}

}  // namespace
}  // namespace marlowen
