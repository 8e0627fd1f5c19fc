/*
 * Pins the monotone fit and the sharing among the other options to small curves with exact
 * results.
 */
#include "stats/monotone_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace marlowen {
namespace {

TEST(MonotoneFit, PoolsAdjacentViolators) {
  struct Case {
    std::vector<float> in, out;
  };
  // In the fifth case the run 4, 4 meets 1 and pools to 9 / 3 = 3, then 6 and 2 pool to 4; 3 is
  // not above 4, so the blocks stay apart.
  for (const Case& c : {Case{{100, 300, 200, 400}, {100, 250, 250, 400}},
                        Case{{1, 2, 3}, {1, 2, 3}},
                        Case{{3, 2, 1}, {2, 2, 2}},
                        Case{{5, 5, 1, 1, 9}, {3, 3, 3, 3, 9}},
                        Case{{0, 4, 4, 1, 6, 2}, {0, 3, 3, 3, 4, 4}},
                        Case{{7}, {7}}}) {
    std::vector<float> y = c.in;
    fitNonDecreasing(y);
    EXPECT_EQ(y, c.out);
  }
}

TEST(MonotoneFit, OtherOptionsShareWhatTheRightAnswerLeaves) {
  // Rows: right answer, then two other options, four display values each.
  std::vector<int> curves = {100, 300, 200, 400,  //
                             600, 500, 600, 400,  //
                             300, 200, 200, 200};
  // At the second display value 1000 - 250 = 750 is split 500 to 200: 535.7 and 214.3, truncated
  // to 535 and 214.
  makeRightAnswerMonotone(curves, 3, 4, 0);
  EXPECT_EQ(curves, (std::vector<int>{100, 250, 250, 400,  //
                                      600, 535, 562, 400,  //
                                      300, 214, 187, 200}));
}

TEST(MonotoneFit, NothingLeftToShareKeepsTheOthers) {
  std::vector<int> curves = {500, 300, 0, 0};  // the other option is 0 throughout
  makeRightAnswerMonotone(curves, 2, 2, 0);
  EXPECT_EQ(curves, (std::vector<int>{400, 400, 0, 0}));
}

}  // namespace
}  // namespace marlowen
