#include <cstring>

#include "marlowen/analysis.h"

namespace marlowen::library {
namespace {

// A bijective 64-bit mix (the finaliser of splitmix64): a change of one bit
// reaches every bit of the result.
std::uint64_t mixed(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9ULL;
  value ^= value >> 27;
  value *= 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

}  // namespace

std::uint64_t answersFingerprint(const Answers& answers) {
  // Each word is mixed with its place, so that words moved to other places
  // (rows of the same length swapped) change the sum.
  std::uint64_t sum = mixed(answers.examinees) ^ mixed(~static_cast<std::uint64_t>(answers.items));
  const unsigned char* bytes = answers.bytes.data();
  const std::size_t size = answers.bytes.size();
  std::size_t place = 0;
  for (; place + 8 <= size; place += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + place, 8);
    sum += mixed(word ^ mixed(place + 0x9e3779b97f4a7c15ULL));
  }
  std::uint64_t tail = 0;
  if (place < size) std::memcpy(&tail, bytes + place, size - place);
  return mixed(sum + mixed(tail ^ mixed(place + 0x9e3779b97f4a7c15ULL)) + size);
}

}  // namespace marlowen::library
