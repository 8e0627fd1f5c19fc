#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace marlowen::fuzzing {

// Hands out a fuzzer's input piece by piece from the front: bytes, numbers in
// a range, raw reals and short texts, then the rest whole. Once the input is
// used up every piece is zero or empty, so any input makes a complete case.
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }

  bool flag() { return (byte() & 1) != 0; }

  // A number within lowest..highest (a range of at most 65536 values).
  int number(int lowest, int highest) {
    const unsigned span = static_cast<unsigned>(highest - lowest) + 1;
    const unsigned raw = span <= 256 ? byte() : (byte() | static_cast<unsigned>(byte()) << 8);
    return lowest + static_cast<int>(raw % span);
  }

  // Four bytes as they stand: any real, infinities and NaNs included.
  float real() {
    std::uint8_t raw[4] = {byte(), byte(), byte(), byte()};
    float value = 0.0f;
    std::memcpy(&value, raw, sizeof value);
    return value;
  }

  // A length byte, then that many bytes, at most `longest`.
  std::string text(std::size_t longest) {
    const std::size_t length = std::min<std::size_t>(byte() % (longest + 1), bytes_.size() - at_);
    std::string result(bytes_.substr(at_, length));
    at_ += length;
    return result;
  }

  // Whatever is left.
  std::string rest() {
    std::string result(bytes_.substr(at_));
    at_ = bytes_.size();
    return result;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace marlowen::fuzzing
