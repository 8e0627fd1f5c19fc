#include "stats/sort_index.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace marlowen {
namespace {

// The classic index heapsort over `heap[1..n]`, step for step: its course
// fixes the order of equal keys.
template <typename Entry, typename Less>
void heapsortCourse(std::vector<Entry>& heap, int n, Less less) {
  Entry* h = heap.data();
  int l = n / 2 + 1;
  int ir = n;
  for (;;) {
    Entry t;
    if (l > 1) {
      t = h[--l];
    } else {
      t = h[ir];
      h[ir] = h[1];
      if (--ir == 1) {
        h[1] = t;
        return;
      }
    }
    int i = l;
    for (int j = 2 * l; j <= ir; j *= 2) {
      if (j < ir && less(h[j], h[j + 1])) ++j;
      if (!less(t, h[j])) break;
      h[i] = h[j];
      i = j;
    }
    h[i] = t;
  }
}

// Unsigned integers that order like the floats they come from (-0 as +0).
std::uint32_t orderedBits(float key) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(key == 0.0f ? 0.0f : key);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

int bitsFor(std::uint64_t count) { return count <= 1 ? 0 : std::bit_width(count - 1); }

// Heap entries packed as (rank << indexBits) | index in an unsigned word;
// comparing the high parts alone compares the keys.
template <typename Word>
void sortPacked(const std::vector<std::uint32_t>& ranks, int indexBits, std::span<int> order) {
  const int n = static_cast<int>(ranks.size());
  const Word indexMask = (Word{1} << indexBits) - 1;
  const Word keyMask = ~indexMask;
  std::vector<Word> heap(n + 1);
  for (int j = 1; j <= n; ++j) heap[j] = (Word{ranks[j - 1]} << indexBits) | Word(j - 1);
  heapsortCourse(heap, n, [keyMask](Word a, Word b) { return a < (b & keyMask); });
  for (int k = 0; k < n; ++k) order[k] = static_cast<int>(heap[k + 1] & indexMask);
}

// The dense ranks of the keys' ordered bits when there are at most `limit`
// distinct values (scores are mostly whole numbers); empty otherwise.
std::vector<std::uint32_t> denseRanks(const std::vector<std::uint32_t>& bits, std::size_t limit) {
  std::unordered_map<std::uint32_t, std::uint32_t> rankOf;
  for (std::uint32_t value : bits) {
    if (rankOf.try_emplace(value, 0).second && rankOf.size() > limit) return {};
  }
  std::vector<std::uint32_t> distinct;
  distinct.reserve(rankOf.size());
  for (const auto& entry : rankOf) distinct.push_back(entry.first);
  std::sort(distinct.begin(), distinct.end());
  for (std::uint32_t r = 0; r < distinct.size(); ++r) rankOf[distinct[r]] = r;
  std::vector<std::uint32_t> ranks(bits.size());
  std::transform(bits.begin(), bits.end(), ranks.begin(),
                 [&rankOf](std::uint32_t value) { return rankOf[value]; });
  return ranks;
}

struct FloatEntry {
  float key;
  int index;
};

}  // namespace

void sortIndex(std::span<const float> keys, std::span<int> order) {
  const int n = static_cast<int>(keys.size());
  assert(n >= 1 && order.size() == keys.size());
  if (n == 1) {
    order[0] = 0;
    return;
  }
  // A NaN compares false with everything, which no integer order reproduces.
  if (std::any_of(keys.begin(), keys.end(), [](float key) { return std::isnan(key); })) {
    std::vector<FloatEntry> heap(n + 1);
    for (int j = 1; j <= n; ++j) heap[j] = {keys[j - 1], j - 1};
    heapsortCourse(heap, n, [](const FloatEntry& a, const FloatEntry& b) { return a.key < b.key; });
    for (int k = 0; k < n; ++k) order[k] = heap[k + 1].index;
    return;
  }
  std::vector<std::uint32_t> bits(n);
  std::transform(keys.begin(), keys.end(), bits.begin(), orderedBits);
  const int indexBits = bitsFor(static_cast<std::uint64_t>(n));
  // Four-byte entries when the ranks and indices fit together: half the memory
  // traffic of the sift paths.
  const std::size_t rankLimit = indexBits < 32 ? std::size_t{1} << (32 - indexBits) : 0;
  if (std::vector<std::uint32_t> ranks = denseRanks(bits, std::min<std::size_t>(rankLimit, 1u << 16));
      !ranks.empty()) {
    sortPacked<std::uint32_t>(ranks, indexBits, order);
  } else {
    sortPacked<std::uint64_t>(bits, 32, order);
  }
}

}  // namespace marlowen
