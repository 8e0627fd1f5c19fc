/*
 * Draws uniform deviates from three linear congruential generators. Two of them build each table
 * entry, and the third picks the entry that is returned and then refilled. All running values live
 * in the caller's state, so separate states do not disturb each other.
 */
#include "stats/uniform_random.h"

namespace marlowen {
namespace {

constexpr std::int32_t m1 = 259200, a1 = 7141, c1 = 54773;
constexpr std::int32_t m2 = 134456, a2 = 8121, c2 = 28411;
constexpr std::int32_t m3 = 243000, a3 = 4561, c3 = 51349;
constexpr float rm1 = 1.0f / m1;
constexpr float rm2 = 1.0f / m2;

float tableEntry(std::int32_t ix1, std::int32_t ix2) {
  return static_cast<float>((ix1 + ix2 * static_cast<double>(rm2)) * static_cast<double>(rm1));
}

}  // namespace

float uniformRandom(std::int32_t& seed, UniformRandomState& state) {
  if (seed < 0 || !state.initialised) {
    state.initialised = true;
    state.ix1 = (c1 - seed) % m1;
    state.ix1 = (a1 * state.ix1 + c1) % m1;
    state.ix2 = state.ix1 % m2;
    state.ix1 = (a1 * state.ix1 + c1) % m1;
    state.ix3 = state.ix1 % m3;
    for (int j = 1; j <= 97; ++j) {
      state.ix1 = (a1 * state.ix1 + c1) % m1;
      state.ix2 = (a2 * state.ix2 + c2) % m2;
      state.table[j] = tableEntry(state.ix1, state.ix2);
    }
    seed = 1;
  }
  state.ix1 = (a1 * state.ix1 + c1) % m1;
  state.ix2 = (a2 * state.ix2 + c2) % m2;
  state.ix3 = (a3 * state.ix3 + c3) % m3;
  // The product stays within 32 bits: ix3 is at most 242999, giving 23570903, and 23570903 /
  // 243000 is 96, so j runs from 1 to 97.
  const int j = 1 + (97 * state.ix3) / m3;
  const float result = state.table[j];
  state.table[j] = tableEntry(state.ix1, state.ix2);
  return result;
}

}  // namespace marlowen
