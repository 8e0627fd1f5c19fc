#pragma once

#include <cstdio>
#include <cstdlib>

namespace marlowen::fuzzing {

// Ends the process, which the fuzzer reports as a crash, when a property
// that must hold for every input does not.
inline void fuzzCheck(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "Property does not hold: %s\n", property);
  std::abort();
}

}  // namespace marlowen::fuzzing
