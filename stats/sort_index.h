#pragma once

#include <span>

namespace marlowen {

// Fills `order` with the indices 0..n-1 arranged so that `keys` ascend, by the
// classic index heapsort. Its exact course decides the order of equal keys
// (all keys equal do not give the identity), so its course is kept: only the
// representation of the keys is chosen for speed. Many keys (sideBySideFrom
// and more) are heaped up on two threads where the machine has two processors.
// Requires keys.size() == order.size() >= 1.
void sortIndex(std::span<const float> keys, std::span<int> order);

}  // namespace marlowen
