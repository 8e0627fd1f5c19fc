#include "stats/sort_index.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "stats/side_by_side.h"

namespace marlowen {
namespace {

// One sift of the classic index heapsort: `t` goes down from the hole at `i`
// of the heap h[1..size] along the larger children (the left one of equal
// children) while it is less than them.
template <typename Entry, typename Less>
void siftDown(Entry* h, std::size_t i, std::size_t size, Entry t, Less less) {
  for (std::size_t j = 2 * i; j <= size; j *= 2) {
    if (j < size) j += less(h[j], h[j + 1]);
    if (!less(t, h[j])) break;
    h[i] = h[j];
    i = j;
  }
  h[i] = t;
}

// The same placement as siftDown from the root, for a `less` that orders the
// keys totally. The hole first goes down the path of larger children to a
// leaf, lifting each, and `t` then climbs back while it is not less than the
// entry above it. In a heap the keys along that path never rise, so the
// entries `t` is less than are the first ones of the path, exactly those
// siftDown lifts: the same heap, with one comparison per level on the way
// down and no branch on it. Each step asks for the line of entries a few
// levels further down before they are needed.
template <typename Entry, typename Less>
void siftDownFromRoot(Entry* h, std::size_t size, Entry t, Less less) {
  constexpr std::size_t entriesPerLine = 64 / sizeof(Entry);
  std::size_t i = 1;
  std::size_t j = 2;
  for (; j < size; j *= 2) {
    if (entriesPerLine * i <= size) __builtin_prefetch(&h[entriesPerLine * i]);
    const Entry left = h[j];
    const Entry right = h[j + 1];
    const bool toRight = less(left, right);
    j += toRight;
    h[i] = toRight ? right : left;
    i = j;
  }
  if (j == size) {
    h[i] = h[j];
    i = j;
  }
  while (i > 1 && !less(t, h[i / 2])) {
    h[i] = h[i / 2];
    i /= 2;
  }
  h[i] = t;
}

// Builds the heap h[1..n] as the classic heapsort does: every inner node is
// sifted after the nodes below it. Two sifts of nodes neither of which is
// above the other touch no entry in common, so their order does not change
// the heap: with `twoThreads` the subtrees under nodes 2 and 3 are built at
// once, each level by level from the bottom, and the root last.
template <typename Entry, typename Less>
void buildHeap(Entry* h, std::size_t n, Less less, bool twoThreads) {
  const std::size_t inner = n / 2;
  if (!twoThreads) {
    for (std::size_t l = inner; l >= 1; --l) siftDown(h, l, n, h[l], less);
    return;
  }
  const auto buildUnder = [h, n, inner, less](std::size_t top) {
    std::size_t depth = 0;
    while ((top << (depth + 1)) <= inner) ++depth;
    for (std::size_t k = depth + 1; k-- > 0;) {
      const std::size_t first = top << k;
      const std::size_t last = std::min(first + (std::size_t{1} << k) - 1, inner);
      for (std::size_t l = last; l >= first; --l) siftDown(h, l, n, h[l], less);
    }
  };
  sideBySide(true, [&] { buildUnder(2); }, [&] { buildUnder(3); });
  siftDown(h, 1, n, h[1], less);
}

// The classic index heapsort over `h[1..n]`, n >= 2: its course fixes the
// order of equal keys. `totalOrder` says whether `less` orders the keys
// totally (no NaN), which lets the sifts from the root take the shorter way
// to the same heap.
template <bool totalOrder, typename Entry, typename Less>
void heapsortCourse(Entry* h, std::size_t n, Less less) {
  buildHeap(h, n, less, n >= sideBySideFrom);
  for (std::size_t ir = n;;) {
    const Entry t = h[ir];
    h[ir] = h[1];
    if (--ir == 1) {
      h[1] = t;
      return;
    }
    if constexpr (totalOrder) {
      siftDownFromRoot(h, ir, t, less);
    } else {
      siftDown(h, 1, ir, t, less);
    }
  }
}

// Unsigned integers that order like the floats they come from (-0 as +0).
std::uint32_t orderedBits(float key) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(key == 0.0f ? 0.0f : key);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

int bitsFor(std::uint64_t count) { return count <= 1 ? 0 : std::bit_width(count - 1); }

// Heap entries packed as (key << indexBits) | index in an unsigned word,
// `keyOf(j)` giving the key of entry j; comparing the high parts alone
// compares the keys. The heap is left uninitialised until filled: at
// millions of examinees zeroing it first costs as much as a sift pass. Its
// entry 0 (unused) starts a cache line, so that two children share a line,
// and so do the 64 bytes of a node's descendants a few levels down.
template <typename Word, typename KeyOf>
void sortPacked(int n, int indexBits, KeyOf keyOf, std::span<int> order) {
  const Word indexMask = (Word{1} << indexBits) - 1;
  const Word keyMask = ~indexMask;
  constexpr std::size_t entriesPerLine = 64 / sizeof(Word);
  const std::unique_ptr<Word[]> storage =
      std::make_unique_for_overwrite<Word[]>(static_cast<std::size_t>(n) + entriesPerLine);
  const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(storage.get()) % 64 / sizeof(Word);
  Word* const heap = storage.get() + (entriesPerLine - misalignment) % entriesPerLine;
  for (int j = 1; j <= n; ++j) heap[j] = (Word{keyOf(j - 1)} << indexBits) | Word(j - 1);
  heapsortCourse<true>(heap, static_cast<std::size_t>(n), [keyMask](Word a, Word b) { return a < (b & keyMask); });
  for (int k = 0; k < n; ++k) order[k] = static_cast<int>(heap[k + 1] & indexMask);
}

// The dense ranks of a set of at most `limit` ordered-bits values, in an
// open-addressed table small enough to stay in the cache. orderedBits never
// gives 0 for a number, so 0 marks an empty slot.
class DenseRanks {
 public:
  explicit DenseRanks(std::size_t limit)
      : limit_(limit), shift_(32 - std::bit_width(std::bit_ceil(2 * limit) - 1)),
        slots_(std::size_t{1} << (32 - shift_)) {}

  // Adds `value`; false once more than `limit` distinct values were added.
  bool add(std::uint32_t value) {
    Slot& slot = find(value);
    if (slot.value == value) return true;
    slot.value = value;
    return ++count_ <= limit_;
  }

  // Gives every value added its rank among them, from 0 upwards.
  void rank() {
    std::vector<std::uint32_t> distinct;
    distinct.reserve(count_);
    for (const Slot& slot : slots_) {
      if (slot.value != 0) distinct.push_back(slot.value);
    }
    std::sort(distinct.begin(), distinct.end());
    for (std::uint32_t r = 0; r < distinct.size(); ++r) find(distinct[r]).rank = r;
  }

  std::uint32_t rankOf(std::uint32_t value) { return find(value).rank; }

 private:
  struct Slot {
    std::uint32_t value = 0;
    std::uint32_t rank = 0;
  };
  Slot& find(std::uint32_t value) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (value * 0x9E3779B1u) >> shift_;; at = (at + 1) & mask) {
      if (slots_[at].value == value || slots_[at].value == 0) return slots_[at];
    }
  }

  std::size_t limit_;
  int shift_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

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
    heapsortCourse<false>(heap.data(), static_cast<std::size_t>(n),
                          [](const FloatEntry& a, const FloatEntry& b) { return a.key < b.key; });
    for (int k = 0; k < n; ++k) order[k] = heap[k + 1].index;
    return;
  }
  const int indexBits = bitsFor(static_cast<std::uint64_t>(n));
  // Four-byte entries when the ranks and indices fit together (scores are
  // mostly whole numbers, with few distinct values): half the memory
  // traffic of the sift paths.
  const std::size_t rankLimit = indexBits < 32 ? std::size_t{1} << (32 - indexBits) : 0;
  DenseRanks ranks(std::min<std::size_t>(rankLimit, 1u << 16));
  const bool fewValues = std::all_of(keys.begin(), keys.end(),
                                     [&ranks](float key) { return ranks.add(orderedBits(key)); });
  if (fewValues) {
    ranks.rank();
    sortPacked<std::uint32_t>(n, indexBits, [&](int j) { return ranks.rankOf(orderedBits(keys[j])); }, order);
  } else {
    sortPacked<std::uint64_t>(n, 32, [&](int j) { return orderedBits(keys[j]); }, order);
  }
}

}  // namespace marlowen
