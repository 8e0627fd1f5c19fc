/*
 * Turns a float into text one digit at a time. Integer digits and decimals come from two separate
 * scalings of the same nudged magnitude, both read through one digit helper, and text that would
 * be too long goes to snprintf instead.
 */
#include "app/format_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace marlowen {
namespace {

constexpr std::size_t maxTextLength = 31;
constexpr double log10Of2 = 0.30102999566398119521;

// The next digit of a value held as a float below 1 that is moved up one
// decimal place: returns the digit and keeps the moved value in `held`.
char nextDigit(float& held) {
  // The digit returned is the second after the point of the value passed in: 0.0125 becomes 0.125
  // and gives 1, then 1.25 and gives 2.
  const double shifted = static_cast<double>(held) * 10.0;
  held = static_cast<float>(shifted);
  return static_cast<char>('0' + static_cast<int>((shifted - std::floor(shifted)) * 10.0));
}

}  // namespace

std::string formatNumber(float value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  std::string text;
  if (value < 0) text += '-';
  const double nudged = static_cast<double>(value) * 1.000001;
  const float magnitude = static_cast<float>(std::fabs(nudged));
  // Zero is set apart because log2(0) is minus infinity, which no int can hold.
  const int exponent = static_cast<float>(nudged) == 0.0f
                           ? 0
                           : static_cast<int>(std::floor(std::log2(static_cast<double>(magnitude)) * log10Of2));

  const int integerDigits = exponent + 1;
  const std::size_t length = text.size() + static_cast<std::size_t>(std::max(integerDigits, 1)) +
                             (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
  if (length > maxTextLength) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", decimals, static_cast<double>(value));
    return buffer;
  }
  if (integerDigits <= 0) {
    text += '0';
  } else {
    // Dividing by two places more than the exponent puts the first digit where nextDigit looks:
    // 12.5 has exponent 1 and starts near 0.0125.
    float held = static_cast<float>(magnitude / std::pow(10.0, exponent + 2));
    for (int k = 0; k < integerDigits; ++k) text += nextDigit(held);
  }
  if (decimals > 0) {
    text += '.';
    float held = static_cast<float>(magnitude / 10.0);
    for (int k = 0; k < decimals; ++k) text += nextDigit(held);
  }
  return text;
}

}  // namespace marlowen
