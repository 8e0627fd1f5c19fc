#include "number_text/number_reading.h"

#include <charconv>
#include <system_error>

namespace marlowen {
namespace {

std::size_t afterSign(std::string_view text) {
  return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// The end of the run of digits that starts at `at`. Scanned by hand: a
// regular expression recurses once per character and overflows the stack on
// a text of some 100,000.
std::size_t digitsEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

bool isIntegerText(std::string_view text) {
  const std::size_t start = afterSign(text);
  const std::size_t end = digitsEnd(text, start);
  return end > start && end == text.size();
}

bool isDecimalText(std::string_view text) {
  const std::size_t start = afterSign(text);
  std::size_t end = digitsEnd(text, start);
  std::size_t digits = end - start;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = digitsEnd(text, end + 1);
    digits += fractionEnd - end - 1;
    end = fractionEnd;
  }
  if (digits == 0) return false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    const std::size_t exponent = end + 1 + afterSign(text.substr(end + 1));
    end = digitsEnd(text, exponent);
    if (end == exponent) return false;
  }
  return end == text.size();
}

template <class Real>
NumberRead<Real> readReal(std::string_view text) {
  if (!isDecimalText(text)) return {};
  // from_chars takes no sign of its own in this grammar's place: the sign is
  // applied to the value read from the rest, which rounds the same either way.
  const std::string_view unsigned_ = text.substr(afterSign(text));
  Real value{};
  const auto [end, error] = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
  if (error == std::errc::result_out_of_range) return {NumberStatus::outOfRange, Real{}};
  if (error != std::errc() || end != unsigned_.data() + unsigned_.size()) return {};
  return {NumberStatus::number, text[0] == '-' ? -value : value};
}

}  // namespace

NumberRead<std::int64_t> readInteger(std::string_view text) {
  if (!isIntegerText(text)) return {};
  // from_chars reads a minus sign itself, so the most negative value fits.
  const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) return {NumberStatus::outOfRange, 0};
  if (error != std::errc() || end != digits.data() + digits.size()) return {};
  return {NumberStatus::number, value};
}

NumberRead<double> readDecimal(std::string_view text) { return readReal<double>(text); }

NumberRead<float> readDecimalFloat(std::string_view text) { return readReal<float>(text); }

}  // namespace marlowen
