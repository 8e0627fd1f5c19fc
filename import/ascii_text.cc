/*
 * Spells UTF-8 text in ASCII through a table of the characters from U+00C0 to U+017F, and tells
 * whether a text is ASCII already. The transliteration walks the text one character at a time:
 * ASCII bytes are copied, decoded characters are looked up in the table, and a byte that does not
 * decode is looked up by its own value.
 */
#include "import/ascii_text.h"

#include <array>
#include <cstdint>

#include "project/utf8_text.h"

namespace marlowen {
namespace {

// U+00C0 to U+017F in ASCII; "" for a character that is no letter (÷).
constexpr std::array<const char*, 0x180 - 0xC0> latinLetters = {
    "A", "A", "A", "A", "Ae", "A", "AE", "C",   // U+00C0
    "E", "E", "E", "E", "I", "I", "I", "I",     // U+00C8
    "D", "N", "O", "O", "O", "O", "Oe", "x",    // U+00D0
    "O", "U", "U", "U", "Ue", "Y", "Th", "ss",  // U+00D8
    "a", "a", "a", "a", "ae", "a", "ae", "c",   // U+00E0
    "e", "e", "e", "e", "i", "i", "i", "i",     // U+00E8
    "d", "n", "o", "o", "o", "o", "oe", "",     // U+00F0
    "o", "u", "u", "u", "ue", "y", "th", "y",   // U+00F8
    "A", "a", "A", "a", "A", "a", "C", "c",     // U+0100
    "C", "c", "C", "c", "C", "c", "D", "d",     // U+0108
    "D", "d", "E", "e", "E", "e", "E", "e",     // U+0110
    "E", "e", "E", "e", "G", "g", "G", "g",     // U+0118
    "G", "g", "G", "g", "H", "h", "H", "h",     // U+0120
    "I", "i", "I", "i", "I", "i", "I", "i",     // U+0128
    "I", "i", "IJ", "ij", "J", "j", "K", "k",   // U+0130
    "k", "L", "l", "L", "l", "L", "l", "L",     // U+0138
    "l", "L", "l", "N", "n", "N", "n", "N",     // U+0140
    "n", "n", "N", "n", "O", "o", "O", "o",     // U+0148
    "O", "o", "OE", "oe", "R", "r", "R", "r",   // U+0150
    "R", "r", "S", "s", "S", "s", "S", "s",     // U+0158
    "S", "s", "T", "t", "T", "t", "T", "t",     // U+0160
    "U", "u", "U", "u", "U", "u", "U", "u",     // U+0168
    "U", "u", "U", "u", "W", "w", "Y", "y",     // U+0170
    "Y", "Z", "z", "Z", "z", "Z", "z", "s",     // U+0178
};

}  // namespace

bool isAscii(std::string_view text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would compare as negative; the cast makes them 128
    // to 255.
    if (static_cast<std::uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

std::string asciiTransliteration(std::string_view utf8) {
  std::string out;
  std::size_t k = 0;
  while (k < utf8.size()) {
    const auto byte = static_cast<std::uint8_t>(utf8[k]);
    if (byte < 0x80) {
      out += utf8[k++];
      continue;
    }
    char32_t point = 0;
    std::size_t length = utf8Character(utf8.substr(k), point);
    // The bytes at k form no valid character, so the one byte stands for itself and k still
    // advances. In "a\xC3" the lone byte is point 0xC3, entry 3 of the table, "A".
    if (length == 0) {
      point = byte;
      length = 1;
    }
    if (point >= 0xC0 && point < 0x180) out += latinLetters[point - 0xC0];
    k += length;
  }
  return out;
}

}  // namespace marlowen
