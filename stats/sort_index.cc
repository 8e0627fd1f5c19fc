#include "stats/sort_index.h"

#include <algorithm>
#include <vector>

namespace marlowen {
namespace {

// A heap entry carries its key beside the index, so that comparisons read one
// array instead of jumping through the keys; the course is unchanged.
struct Entry {
  float key;
  int index;
};

}  // namespace

void sortIndex(std::span<const float> keys, std::span<int> order) {
  const int n = static_cast<int>(keys.size());
  if (n == 1) {
    order[0] = 0;
    return;
  }
  // 1-based heap positions: heap[0] is unused.
  std::vector<Entry> heap(n + 1);
  for (int j = 1; j <= n; ++j) heap[j] = {keys[j - 1], j - 1};
  int l = n / 2 + 1;
  int ir = n;
  for (;;) {
    Entry t;
    if (l > 1) {
      t = heap[--l];
    } else {
      t = heap[ir];
      heap[ir] = heap[1];
      if (--ir == 1) {
        heap[1] = t;
        break;
      }
    }
    int i = l;
    int j = 2 * l;
    while (j <= ir) {
      if (j < ir && heap[j].key < heap[j + 1].key) ++j;
      if (t.key < heap[j].key) {
        heap[i] = heap[j];
        i = j;
        j = 2 * j;
      } else {
        j = ir + 1;
      }
    }
    heap[i] = t;
  }
  for (int k = 0; k < n; ++k) order[k] = heap[k + 1].index;
}

void sortIndexDistinct(std::span<const float> keys, std::span<int> order) {
  const std::size_t n = keys.size();
  // A NaN breaks the ordering a library sort needs; leave it to the heapsort.
  if (std::any_of(keys.begin(), keys.end(), [](float key) { return key != key; })) {
    sortIndex(keys, order);
    return;
  }
  std::vector<Entry> entries(n);
  for (std::size_t k = 0; k < n; ++k) entries[k] = {keys[k], static_cast<int>(k)};
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  for (std::size_t k = 1; k < n; ++k) {
    // Equal neighbours make the order depend on the heapsort's course.
    if (!(entries[k - 1].key < entries[k].key)) {
      sortIndex(keys, order);
      return;
    }
  }
  for (std::size_t k = 0; k < n; ++k) order[k] = entries[k].index;
}

}  // namespace marlowen
