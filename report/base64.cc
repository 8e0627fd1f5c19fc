/*
 * Takes the input three bytes at a time as a 24-bit number and writes it as four letters of six
 * bits, then pads what remains.
 */
#include "report/base64.h"

#include <cstdint>

namespace marlowen {

std::string base64Encode(std::string_view bytes) {
  constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t k = 0;
  for (; k + 3 <= bytes.size(); k += 3) {
    // Casting to unsigned first keeps a byte such as 0xFF from sign-extending over its neighbours.
    const std::uint32_t group = static_cast<std::uint8_t>(bytes[k]) << 16 |
                                static_cast<std::uint8_t>(bytes[k + 1]) << 8 |
                                static_cast<std::uint8_t>(bytes[k + 2]);
    out.push_back(alphabet[group >> 18]);
    out.push_back(alphabet[group >> 12 & 0x3F]);
    out.push_back(alphabet[group >> 6 & 0x3F]);
    out.push_back(alphabet[group & 0x3F]);
  }
  const std::size_t rest = bytes.size() - k;
  if (rest > 0) {
    std::uint32_t group = static_cast<std::uint8_t>(bytes[k]) << 16;
    // A missing second byte counts as zero bits: "f" gives "Zg" and two padding signs, "fo" gives
    // "Zm8" and one.
    if (rest == 2) group |= static_cast<std::uint8_t>(bytes[k + 1]) << 8;
    out.push_back(alphabet[group >> 18]);
    out.push_back(alphabet[group >> 12 & 0x3F]);
    out.push_back(rest == 2 ? alphabet[group >> 6 & 0x3F] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace marlowen
