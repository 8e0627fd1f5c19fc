#pragma once

#include <array>
#include <cstdint>

namespace marlowen {

// State of the shuffled three-generator uniform random number generator. A
// fresh state is uninitialised; the first call, or any call with a negative
// seed, initialises it.
struct UniformRandomState {
  std::int32_t ix1 = 0;
  std::int32_t ix2 = 0;
  std::int32_t ix3 = 0;
  std::array<float, 98> table{};  // entries 1..97 are used
  bool initialised = false;
};

// The next uniform deviate in [0, 1). A negative `seed` restarts the sequence
// from that seed and is then set to 1, so every caller that starts from the
// same negative seed gets the same sequence.
float uniformRandom(std::int32_t& seed, UniformRandomState& state);

}  // namespace marlowen
