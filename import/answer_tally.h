#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marlowen {

// The distinct answer codes found for each item: 32 bytes and a count per
// item, whatever the number of examinees.
class AnswerTally {
 public:
  explicit AnswerTally(std::size_t itemCount) : seen_(itemCount), distinct_(itemCount, 0) {}

  // Notes answer `code` of item `item`. Returns whether it is new for the item.
  bool add(std::size_t item, unsigned char code) {
    std::uint64_t& word = seen_[item][code >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (code & 63);
    if (word & bit) return false;
    word |= bit;
    ++distinct_[item];
    return true;
  }

  int distinctCount(std::size_t item) const { return distinct_[item]; }

  // The codes found for `item`, in code order (by byte value, unsigned).
  std::string codes(std::size_t item) const;

 private:
  std::vector<std::array<std::uint64_t, 4>> seen_;
  std::vector<int> distinct_;
};

// A set of bytes, such as the codes an item table allows for one item.
class ByteSet {
 public:
  void add(unsigned char byte) { bits_[byte >> 6] |= std::uint64_t{1} << (byte & 63); }
  bool has(unsigned char byte) const { return bits_[byte >> 6] >> (byte & 63) & 1; }

 private:
  std::array<std::uint64_t, 4> bits_{};
};

}  // namespace marlowen
