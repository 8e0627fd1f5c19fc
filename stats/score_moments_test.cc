#include "stats/score_moments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace marlowen {
namespace {

// Ten right/wrong items: a cycle of ten scores with mean 6 and variance 2.4,
// repeated up to the counts where single-precision running sums stop growing
// (a sum near 6 no longer takes a step of 6/N once N passes about 1.6e7).
TEST(ScoreMoments, StayExactForVeryManyExaminees) {
  constexpr float cycle[10] = {4, 4, 4, 8, 8, 8, 6, 6, 6, 6};
  for (const std::uint64_t examinees : {std::uint64_t{16'000'000}, std::uint64_t{100'000'000}}) {
    ScoreMoments moments;
    for (std::uint64_t e = 0; e < examinees; ++e) moments.add(cycle[e % 10]);
    EXPECT_EQ(moments.count(), examinees);
    EXPECT_NEAR(moments.mean(), 6.0, 1e-12) << examinees;
    EXPECT_NEAR(moments.variance(), 2.4, 1e-12) << examinees;
  }
}

TEST(ScoreMoments, TellEqualScoresFromScoresThatVaryByLittle) {
  struct Case {
    const char* what;
    std::initializer_list<float> leading;
    float rest;  // the score of the examinees after the leading ones
    int restCount;
    double mean;
    double variance;
  };
  constexpr int many = 1'000'000;
  constexpr double n = many + 1.0;
  const Case cases[] = {
      {"no examinees", {}, 0.0f, 0, 0.0, 0.0},
      {"all equal and large", {}, 1e6f, many, 1e6, 0.0},
      {"one a step above a large common score", {1e6f + 1.0f}, 1e6f, many, 1e6 + 1.0 / n, many / (n * n)},
      {"one a step below", {0.0f}, 1.0f, many, many / n, many / (n * n)},
  };
  for (const Case& c : cases) {
    ScoreMoments moments;
    for (const float score : c.leading) moments.add(score);
    for (int e = 0; e < c.restCount; ++e) moments.add(c.rest);
    EXPECT_NEAR(moments.mean(), c.mean, 1e-9 * (1.0 + c.mean)) << c.what;
    EXPECT_NEAR(moments.variance(), c.variance, 1e-6 * c.variance) << c.what;
    EXPECT_EQ(moments.variance() > 0.0, c.variance > 0.0) << c.what;
  }
}

}  // namespace
}  // namespace marlowen
