#pragma once

#include <string>
#include <string_view>

namespace marlowen {

// Whether every byte of `text` is ASCII (below 0x80).
bool isAscii(std::string_view text);

// `utf8` spelt in ASCII, so that a project's single-byte labels read the same
// whatever encoding a program takes them in: ASCII stays; the letters of the
// Latin-1 and Latin Extended-A blocks become their base letters, with the
// German umlauts and ß written out ("ä" as "ae", "ß" as "ss", "é" as "e",
// "ł" as "l", "œ" as "oe"); every other character is left out. A byte that
// is not part of valid UTF-8 is taken as the Latin-1 character of its value.
std::string asciiTransliteration(std::string_view utf8);

}  // namespace marlowen
