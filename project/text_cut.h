#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Cutting texts to a size: to fit a field of a record, and to quote a text
// read from a file in a message, which must stay readable (and small) however
// long the file's text is.
namespace marlowen {

// The most of a list line (a project path) a message quotes: what one line
// of a list file holds.
inline constexpr std::size_t listLineQuoteLimit = 299;
// The most of any other text read from a file that a message quotes.
inline constexpr std::size_t fileTextQuoteLimit = 80;

// The longest start of `text` that has at most `capacity` bytes and does not
// end inside a UTF-8 character.
std::string_view fittedText(std::string_view text, std::size_t capacity);

// `text` as a message quotes it: whole when it has at most `limit` bytes,
// otherwise fittedText(text, limit) followed by "...".
std::string messageExcerpt(std::string_view text, std::size_t limit);

}  // namespace marlowen
