#pragma once

#include <cstdint>
#include <span>

namespace marlowen {

// The generator of the group comparison's bootstrap: xoshiro256** started
// from a 64-bit seed through splitmix64. Its sequence is fixed by the seed
// alone, on every platform and with every standard library, so a run with
// the same seed draws the same replicates.
class RandomDraws {
 public:
  explicit RandomDraws(std::uint64_t seed);

  // The next 64 random bits.
  std::uint64_t next();
  // A uniform deviate in [0, 1): the top 53 bits of next().
  double uniform();
  // The number of successes in `trials` independent trials of probability
  // `probability` (clamped to [0, 1]): by inversion when fewer than 10
  // successes are expected either way, otherwise by transformed rejection
  // with squeeze (exact, a bounded number of draws on average).
  std::uint64_t binomial(std::uint64_t trials, double probability);

 private:
  std::uint64_t binomialByInversion(std::uint64_t trials, double probability);
  std::uint64_t binomialByRejection(std::uint64_t trials, double probability);

  std::uint64_t state_[4];
};

// Draws `total` examinees with replacement from cells holding `counts`
// examinees (as many as their sum, which must not be 0 when `total` is not):
// `drawn[c]` receives how many were drawn from cell c, one conditional
// binomial per cell that holds examinees. `drawn` must be as long as
// `counts`.
void drawMultinomial(RandomDraws& random, std::uint64_t total, std::span<const std::uint32_t> counts,
                     std::span<std::uint32_t> drawn);

}  // namespace marlowen
