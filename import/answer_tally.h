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
  explicit AnswerTally(std::size_t itemCount) : words_(4 * itemCount, 0), distinct_(itemCount, 0) {}

  // Whether answer `code` of item `item` has been noted.
  bool has(std::size_t item, unsigned char code) const { return words_[4 * item + (code >> 6)] >> (code & 63) & 1; }

  // Notes answer `code` of item `item`. Returns whether it is new for the item.
  bool add(std::size_t item, unsigned char code) {
    std::uint64_t& word = words_[4 * item + (code >> 6)];
    const std::uint64_t bit = std::uint64_t{1} << (code & 63);
    if (word & bit) return false;
    word |= bit;
    ++distinct_[item];
    return true;
  }

  std::size_t itemCount() const { return distinct_.size(); }
  int distinctCount(std::size_t item) const { return distinct_[item]; }

  // The codes found for `item`, in code order (by byte value, unsigned).
  std::string codes(std::size_t item) const;

 private:
  std::vector<std::uint64_t> words_;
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
