/*
 * Lists an item's noted codes by testing all 256 byte values in rising order.
 */
#include "import/answer_tally.h"

namespace marlowen {

std::string AnswerTally::codes(std::size_t item) const {
  std::string codes;
  for (int code = 0; code < 256; ++code) {
    if (has(item, static_cast<unsigned char>(code))) codes.push_back(static_cast<char>(code));
  }
  return codes;
}

}  // namespace marlowen
