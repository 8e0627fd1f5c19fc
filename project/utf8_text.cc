/*
 * Decodes UTF-8 from the front of a text, one character at a time; isUtf8 repeats this until the
 * text ends or a step gives 0.
 */
#include "project/utf8_text.h"

#include <cstdint>

namespace marlowen {

std::size_t utf8Character(std::string_view text, char32_t& point) {
  if (text.empty()) return 0;
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || text.size() < length) return 0;
  // Keeps the lead byte's value bits: 0xC3 gives 0x03, and 0xA9 after it makes 0xE9.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<std::uint8_t>(text[k]);
    if ((byte & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte & 0x3F);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  // E0 80 80 has the right shape but gives 0, below 0x800: overlong.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
  point = value;
  return length;
}

bool isUtf8(std::string_view text) {
  char32_t point = 0;
  for (std::size_t k = 0; k < text.size();) {
    const std::size_t length = utf8Character(text.substr(k), point);
    if (length == 0) return false;
    k += length;
  }
  return true;
}

}  // namespace marlowen
