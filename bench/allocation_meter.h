#pragma once

#include <cstddef>

// Counts the bytes held through operator new, so a benchmark can report the
// peak memory one piece of work allocated.
namespace marlowen::bench {

std::size_t bytesInUse();
std::size_t peakBytes();
// Starts a new peak from what is in use now.
void resetPeak();

}  // namespace marlowen::bench
