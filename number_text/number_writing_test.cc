/*
 * Compares the number writers with fixed texts, and shortestText also with its own inverse over
 * some twenty thousand floats. The fixed cases sit where a notation changes, where rounding moves
 * the exponent, or where a minus sign must vanish.
 */
#include "number_text/number_writing.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace marlowen {
namespace {

TEST(RealText, SixSignificantDigitsWithThreeExponentDigits) {
  // The edges of fixed notation are exponents -4 and 5: 0.0001 and 123456 stay fixed, while
  // 1234567 has exponent 6 and 0.0000015 has -6.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-2.5, "-2.5"},
      {12.345, "12.345"},
      {1234.567, "1234.57"},
      {0.0447214, "0.0447214"},
      {123456.0, "123456"},
      {1234567.0, "1.23457e+006"},
      {0.0001, "0.0001"},
      {0.0000015, "1.5e-006"},
      {1e100, "1e+100"},
      {-3.2e-300, "-3.2e-300"},
      {static_cast<double>(0.1f), "0.1"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(realText(c.value), c.text) << c.value;
}

TEST(FixedAndShortestText, LocaleFreeWithoutANegativeZero) {
  EXPECT_EQ(fixedText(0.5, 2), "0.50");
  EXPECT_EQ(fixedText(-12.1254, 3), "-12.125");
  EXPECT_EQ(fixedText(-0.00004, 4), "0.0000");
  EXPECT_EQ(fixedText(-0.0, 1), "0.0");
  EXPECT_EQ(fixedText(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
  EXPECT_EQ(shortestText(12.0f), "12");
  EXPECT_EQ(shortestText(0.1f), "0.1");
  EXPECT_EQ(shortestText(-1.2345679f), "-1.2345679");
}

// Reads the whole text as a float; the check on `end` fails a text with stray characters after the
// number, which from_chars alone would accept.
float readBack(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(error, std::errc()) << text;
  EXPECT_EQ(end, text.data() + text.size()) << text;
  return value;
}

TEST(ShortestText, EveryFiniteFloatReadsBackExactly) {
  // Picked by hand: the smallest and largest magnitudes, and 16777217, which is 2^24 + 1 and which
  // a float can only hold as 16777216.
  std::vector<float> values = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                               1.0f / 3.0f, 16777217.0f, 0.3f};
  // The fixed seed gives the same floats on each run, so a failure can be repeated.
  std::mt19937 random(5);
  while (values.size() < 20000) {
    // Random bits, rather than random reals, spread the values over signs and exponents, tiny
    // denormals included.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Patterns for infinity and NaN are drawn again, as from_chars should give back finite values
    // here.
    if (std::isfinite(value)) values.push_back(value);
  }
  for (const float value : values) {
    // Comparing bits tells -0 from 0, which == would not.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(readBack(shortestText(value))), std::bit_cast<std::uint32_t>(value))
        << shortestText(value);
  }
}

TEST(SignificantText, RoundsForReading) {
  // Rounding carries into a new digit in two cases: 9.996 gives 10.0, and 0.00099951 gives
  // 0.00100, with five decimals for exponent -3.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.0123456, "0.0123"}, {1.23456, "1.23"}, {-45.6789, "-45.7"}, {12345.6, "12300"},
               {9.996, "10.0"}, {0.00099951, "0.00100"}, {1.5e-5, "1.50e-05"}, {-2.5e7, "-2.50e+07"},
               {0.0, "0"}, {-0.0004, "-0.000400"}, {1.0, "1.00"}};
  for (const auto& c : cases) EXPECT_EQ(significantText(c.value, 3), c.text) << c.value;
}

TEST(AppendField, RightAlignsAndNeverCuts) {
  std::string out = "|";
  appendField(out, "-2.5", 10);
  appendField(out, "12345678901", 10);
  // Six blanks fill the first field to 10; the second text has 11 characters and follows without a
  // blank.
  EXPECT_EQ(out, "|      -2.512345678901");
}

}  // namespace
}  // namespace marlowen
