/*
 * Holds the generator to its sequence and the draws to their moments. Each test seeds its own
 * generator, so its sample is the same on every run and a tolerance that holds once keeps holding
 * until the drawing code changes.
 */
#include "groups/random_draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace marlowen {
namespace {

TEST(RandomDraws, TheSeedAloneFixesTheSequence) {
  RandomDraws a(42);
  RandomDraws b(42);
  RandomDraws c(43);
  int differ = 0;
  for (int k = 0; k < 100; ++k) {
    const std::uint64_t x = a.next();
    EXPECT_EQ(x, b.next());
    differ += x != c.next();
  }
  EXPECT_EQ(differ, 100);
  // The first word of seed 0, fixed on every platform.
  EXPECT_EQ(RandomDraws(0).next(), 0x99ec5f36cb75f2b4ULL);
}

// Both ways of drawing a binomial (inversion for a small expected count,
// rejection otherwise, each from either side of 1/2) keep the mean and the
// variance of the distribution.
TEST(RandomDraws, BinomialDrawsHaveTheirDistributionsMoments) {
  struct Case {
    std::uint64_t trials;
    double probability;
  };
  // The smaller of expected successes and failures picks the method: 2 and 4 go by inversion, 20,
  // 300 and 10000 by rejection, and 300 trials at 0.97 by inversion, with 9 expected failures.
  const Case cases[] = {{20, 0.1}, {1000, 0.004}, {40, 0.5}, {1000, 0.3}, {500000, 0.02}, {300, 0.97}, {7, 1.0},
                        {7, 0.0}};
  RandomDraws random(7);
  for (const Case& c : cases) {
    constexpr int draws = 20000;
    double sum = 0.0;
    double squares = 0.0;
    for (int k = 0; k < draws; ++k) {
      const std::uint64_t x = random.binomial(c.trials, c.probability);
      ASSERT_LE(x, c.trials);
      sum += static_cast<double>(x);
      squares += static_cast<double>(x) * static_cast<double>(x);
    }
    const double mean = c.trials * c.probability;
    const double variance = mean * (1.0 - c.probability);
    const double drawnMean = sum / draws;
    const double drawnVariance = squares / draws - drawnMean * drawnMean;
    // Five standard errors of the mean: for 40 trials at 0.5 the variance is 10 and the tolerance
    // about 0.11. The 1e-12 leaves room for rounding where the variance is 0.
    EXPECT_NEAR(drawnMean, mean, 5.0 * std::sqrt(variance / draws) + 1e-12) << c.trials << " " << c.probability;
    EXPECT_NEAR(drawnVariance, variance, 0.05 * variance + 1e-12) << c.trials << " " << c.probability;
  }
}

TEST(DrawMultinomial, DrawsTheTotalFromTheCellsThatHoldExaminees) {
  const std::vector<std::uint32_t> counts = {0, 300, 5, 0, 1000, 1};
  std::vector<std::uint32_t> drawn(counts.size());
  std::vector<double> sums(counts.size(), 0.0);
  RandomDraws random(3);
  constexpr int draws = 4000;
  for (int k = 0; k < draws; ++k) {
    drawMultinomial(random, 1306, counts, drawn);
    EXPECT_EQ(std::accumulate(drawn.begin(), drawn.end(), std::uint64_t{0}), 1306u);
    EXPECT_EQ(drawn[0] + drawn[3], 0u);
    for (std::size_t c = 0; c < counts.size(); ++c) sums[c] += drawn[c];
  }
  for (std::size_t c = 0; c < counts.size(); ++c) {
    // The 1306 drawn equal the sum of the counts, so each cell's mean should come out at its own
    // count.
    EXPECT_NEAR(sums[c] / draws, counts[c], 0.02 * counts[c] + 0.1) << c;
  }
}

}  // namespace
}  // namespace marlowen
