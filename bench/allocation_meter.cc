/*
 * Replaces the global operator new and delete so that each block adds its usable size to a shared
 * atomic total and takes it off again when freed, while a second atomic keeps the highest total.
 */
#include "bench/allocation_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace marlowen::bench {
namespace {
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* allocate(std::size_t size) {
  // Zero bytes become one, because malloc(0) may return null, which would look like exhausted
  // memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  const std::size_t now = inUse += malloc_usable_size(block);
  std::size_t seen = peak.load();
  // A failed exchange reloads seen, so the loop ends once the peak is at least now.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block;
}

void release(void* block) {
  if (!block) return;
  // The size must be read before free, while the block is still valid.
  inUse -= malloc_usable_size(block);
  std::free(block);
}
}  // namespace

std::size_t bytesInUse() { return inUse; }
std::size_t peakBytes() { return peak; }
void resetPeak() { peak = inUse.load(); }

}  // namespace marlowen::bench

void* operator new(std::size_t size) { return marlowen::bench::allocate(size); }
void* operator new[](std::size_t size) { return marlowen::bench::allocate(size); }
void operator delete(void* block) noexcept { marlowen::bench::release(block); }
void operator delete[](void* block) noexcept { marlowen::bench::release(block); }
void operator delete(void* block, std::size_t) noexcept { marlowen::bench::release(block); }
void operator delete[](void* block, std::size_t) noexcept { marlowen::bench::release(block); }
