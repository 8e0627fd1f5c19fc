#include "library/value_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace marlowen::library {

std::string numberText(double number) {
  // Below 2^53 every whole double is exact, so its digits are its value.
  if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9007199254740992.0) {
    return std::to_string(static_cast<long long>(number));
  }
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
  std::array<char, 32> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
  return std::string(buffer.data(), end);
}

}  // namespace marlowen::library
