/*
 * Turns raw text and answer bytes into printable forms for messages, with one control-character
 * test deciding both what is escaped and what holdsControlCharacter reports.
 */
#include "import/text_fields.h"

#include <algorithm>

namespace marlowen {
namespace {

bool isControl(char c) {
  // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass as below 0x20
  // without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

std::string escaped(char c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  // The high four bits come first: byte 0x1F gives digits 1 and F, so \x1F.
  return std::string("\\x") + digits[byte >> 4] + digits[byte & 0xF];
}

}  // namespace

bool holdsControlCharacter(std::string_view text) { return std::any_of(text.begin(), text.end(), isControl); }

std::string shownText(std::string_view text) {
  std::string shown = "\"";
  for (char c : messageExcerpt(text, fileTextQuoteLimit)) shown += isControl(c) ? escaped(c) : std::string(1, c);
  return shown + "\"";
}

std::string shownCode(char code) { return isControl(code) ? escaped(code) : "'" + std::string(1, code) + "'"; }

std::string shownAnswer(std::string_view answer) {
  return answer.size() == 1 ? shownCode(answer[0]) : shownText(answer);
}

std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace marlowen
