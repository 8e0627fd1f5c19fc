/*
 * Pins the generator's first three values for one seed and checks that a negative seed restarts
 * the sequence even on a state already in use.
 */
#include "stats/uniform_random.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(UniformRandom, KnownSequenceFromANegativeSeed) {
  std::int32_t seed = -100;
  UniformRandomState state;
  EXPECT_NEAR(uniformRandom(seed, state), 0.957232, 5e-7);
  EXPECT_EQ(seed, 1);
  EXPECT_NEAR(uniformRandom(seed, state), 0.617548, 5e-7);
  EXPECT_NEAR(uniformRandom(seed, state), 0.824503, 5e-7);
}

TEST(UniformRandom, NegativeSeedRestartsTheSequence) {
  std::int32_t seedA = -7;
  std::int32_t seedB = -7;
  UniformRandomState a;
  UniformRandomState b;
  for (int k = 0; k < 5; ++k) uniformRandom(seedB, b);  // b has run ahead
  // The first call left seedB at 1; making it negative again forces b's used state to be rebuilt.
  seedB = -7;
  for (int k = 0; k < 200; ++k) {
    const float value = uniformRandom(seedA, a);
    EXPECT_EQ(value, uniformRandom(seedB, b));
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 1.0f);
  }
}

}  // namespace
}  // namespace marlowen
