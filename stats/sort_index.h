#pragma once

#include <span>

namespace marlowen {

// Fills `order` with the indices 0..n-1 arranged so that `keys` ascend, by the
// classic index heapsort. Its exact course decides the order of equal keys
// (all keys equal do not give the identity), so it is kept step for step.
// Requires keys.size() == order.size() >= 1.
void sortIndex(std::span<const float> keys, std::span<int> order);

// The same order as sortIndex, found faster when no two keys are equal (the
// order is then unique). Falls back to sortIndex when some keys are equal.
void sortIndexDistinct(std::span<const float> keys, std::span<int> order);

}  // namespace marlowen
