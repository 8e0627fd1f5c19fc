/*
 * Formats numbers with std::to_chars and then reworks the characters where the wanted notation
 * differs from what it gives. NaN and the infinities are settled before any digits are made.
 * significantText builds on fixedText: it rounds in scientific notation, reads the result back and
 * has fixedText write the rounded value.
 */
#include "number_text/number_writing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace marlowen {

std::string realText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // to_chars ignores the locale, unlike printf, so a window toolkit that
  // sets one cannot turn the decimal point into a comma.
  char buffer[32];
  // Six digits with sign, point and exponent take at most 13 characters, as in -1.23457e-308.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, 6);
  std::string text(buffer, end);

  // The exponent always carries at least three digits: 1.5e-06 becomes 1.5e-006.
  const std::size_t e = text.find('e');
  if (e != std::string::npos) {
    // e + 2 steps over the "e" and the sign, which to_chars writes even when it is a plus. In
    // 1.5e-06 two digits remain, so one zero goes in.
    const std::size_t digits = text.size() - (e + 2);
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
  }
  return text;
}

std::string fixedText(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[400];  // the largest double has 309 digits before the point
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, end);
  // A text of nothing but minus, zeros and point is a rounded zero: -0.00004 with 4 decimals comes
  // as -0.0000.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string significantText(double value, int digits) {
  if (!std::isfinite(value)) return fixedText(value, 0);
  if (value == 0.0) return "0";
  digits = std::max(digits, 1);
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = scientific.find('e');
  // from_chars takes a minus sign but no plus, so a plus is stepped over.
  const std::size_t exponentStart = e + (scientific[e + 1] == '+' ? 2 : 1);
  int exponent = 0;
  std::from_chars(buffer + exponentStart, end, exponent);
  if (exponent < -4 || exponent > 5) return std::string(scientific);
  // The exponent is taken after rounding, which may raise it: 9.996 at 3 digits becomes 1.00e+01,
  // so one decimal is left and the text is 10.0.
  double rounded = 0.0;
  std::from_chars(buffer, end, rounded);
  return fixedText(rounded, std::max(0, digits - 1 - exponent));
}

std::string shortestText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[32];
  // The float overload matters: as a double, 0.1f would need many more digits to read back.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

void appendField(std::string& out, const std::string& text, int width) {
  // The cast keeps the comparison signed, so a negative width adds no blanks.
  if (static_cast<int>(text.size()) < width) out.append(width - text.size(), ' ');
  out += text;
}

}  // namespace marlowen
