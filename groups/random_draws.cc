/*
 * Produces repeatable random numbers from a seed and builds binomial and multinomial draws on
 * them. The constructor fills the four state words, next advances them, and uniform turns each
 * output into a fraction. binomial picks inversion or rejection by the expected count, and
 * drawMultinomial splits a total by one binomial draw after another. Draws consume varying amounts
 * of the shared state, so changing the order of calls changes later results.
 */
#include "groups/random_draws.h"

#include <cassert>
#include <cmath>

namespace marlowen {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// k must lie between 1 and 63, since a shift by 64 is undefined.
std::uint64_t rotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

double logFactorial(double k) { return std::lgamma(k + 1.0); }

}  // namespace

RandomDraws::RandomDraws(std::uint64_t seed) {
  // splitMix advances the local seed each time; its four outputs are distinct, so the state cannot
  // be all zeros, from which next would never move.
  for (std::uint64_t& word : state_) word = splitMix(seed);
}

std::uint64_t RandomDraws::next() {
  // The xoshiro256** step. The result and t must be taken before state_[1] is changed.
  const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotateLeft(state_[3], 45);
  return result;
}

// The top 53 bits fill a double's precision exactly; the result can be 0 but not 1.
double RandomDraws::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

std::uint64_t RandomDraws::binomial(std::uint64_t trials, double probability) {
  if (trials == 0 || !(probability > 0.0)) return 0;
  if (probability >= 1.0) return trials;
  // Draws the failures instead, so both methods below see at most 1/2; 0.7 becomes 0.3 and
  // recurses just once.
  if (probability > 0.5) return trials - binomial(trials, 1.0 - probability);
  if (static_cast<double>(trials) * probability < 10.0) return binomialByInversion(trials, probability);
  return binomialByRejection(trials, probability);
}

// Walks up the probabilities of 0, 1, 2, ... successes until the uniform
// deviate is spent.
std::uint64_t RandomDraws::binomialByInversion(std::uint64_t trials, double probability) {
  const double q = 1.0 - probability;
  const double ratio = probability / q;
  const double n = static_cast<double>(trials);
  // The chance of no success. With n p below 10 and p at most 1/2 it stays above about 9e-7, so it
  // cannot underflow.
  double mass = std::exp(n * std::log1p(-probability));
  double u = uniform();
  std::uint64_t x = 0;
  while (u > mass && x < trials) {
    u -= mass;
    ++x;
    // Steps from P(x - 1) to P(x): for n = 4 and p = 1/2, 1/16 becomes 4/16, then 6/16.
    mass *= (n - static_cast<double>(x) + 1.0) / static_cast<double>(x) * ratio;
  }
  return x;
}

// Transformed rejection with squeeze for n p >= 10 and p <= 1/2: a cheap
// acceptance region covers most draws, the rest are checked against the
// exact binomial probabilities through log-factorials.
std::uint64_t RandomDraws::binomialByRejection(std::uint64_t trials, double probability) {
  const double n = static_cast<double>(trials);
  const double p = probability;
  const double q = 1.0 - p;
  const double spread = std::sqrt(n * p * q);
  const double b = 1.15 + 2.53 * spread;
  const double a = -0.0873 + 0.0248 * b + 0.01 * p;
  const double c = n * p + 0.5;
  const double squeeze = 0.92 - 4.2 / b;
  const double alpha = (2.83 + 5.1 / b) * spread;
  const double logOdds = std::log(p / q);
  const double mode = std::floor((n + 1.0) * p);
  const double atMode = logFactorial(mode) + logFactorial(n - mode);
  for (;;) {
    const double u = uniform() - 0.5;
    const double v = uniform();
    const double us = 0.5 - std::fabs(u);
    const double k = std::floor((2.0 * a / us + b) * u + c);
    // Must precede the cast and the log-factorials. It also catches u = -0.5, where us is 0 and k
    // is minus infinity.
    if (k < 0.0 || k > n) continue;
    if (us >= 0.07 && v <= squeeze) return static_cast<std::uint64_t>(k);
    const double logV = std::log(v * alpha / (a / (us * us) + b));
    // The right side is the log of P(k) / P(mode).
    if (logV <= atMode - logFactorial(k) - logFactorial(n - k) + (k - mode) * logOdds) {
      return static_cast<std::uint64_t>(k);
    }
  }
}

void drawMultinomial(RandomDraws& random, std::uint64_t total, std::span<const std::uint32_t> counts,
                     std::span<std::uint32_t> drawn) {
  assert(drawn.size() == counts.size());
  std::uint64_t mass = 0;
  for (std::uint32_t count : counts) mass += count;
  assert(mass > 0 || total == 0);
  std::uint64_t left = total;
  for (std::size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] == 0 || left == 0) {
      drawn[c] = 0;
    } else if (counts[c] >= mass) {
      // The last category with a count takes the remainder, so the draws add up to total.
      drawn[c] = static_cast<std::uint32_t>(left);
      left = 0;
    } else {
      // Conditional on the categories already done: counts 2, 3, 5 use 2/10, then 3/8, and the
      // third takes what is left.
      const std::uint64_t x =
          random.binomial(left, static_cast<double>(counts[c]) / static_cast<double>(mass));
      drawn[c] = static_cast<std::uint32_t>(x);
      left -= x;
    }
    mass -= counts[c];
  }
}

}  // namespace marlowen
