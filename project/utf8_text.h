#pragma once

#include <cstddef>
#include <string_view>

// UTF-8, the one encoding of every text Marlowen writes.
namespace marlowen {

// The length in bytes of the valid UTF-8 character that `text` begins with
// (1 for an ASCII byte), its code point stored in `point`; 0 where `text` is
// empty or does not begin with a valid character (a stray or missing
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8Character(std::string_view text, char32_t& point);

// Whether the whole of `text` is valid UTF-8.
bool isUtf8(std::string_view text);

}  // namespace marlowen
