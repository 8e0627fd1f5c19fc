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

}  // namespace
}  // namespace marlowen
