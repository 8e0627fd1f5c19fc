#include "project/text_cut.h"

namespace marlowen {

std::string_view fittedText(std::string_view text, std::size_t capacity) {
  if (text.size() <= capacity) return text;
  std::size_t length = capacity;
  // Step back over continuation bytes (10xxxxxx) to the start of the character cut.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return text.substr(0, length);
}

std::string messageExcerpt(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  return std::string(fittedText(text, limit)) + "...";
}

}  // namespace marlowen
