/*
 * Checks the number text digit by digit for ordinary values, and then the change to exponent form
 * at the length limit and the texts for infinity and NaN.
 */
#include "app/format_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace marlowen {
namespace {

TEST(FormatNumber, TruncatesDigitsOfTheNudgedValue) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // The nudge adds about 0.012 to 12345.678, hence .69, while 0.125 and 0.999 are cut and not
  // rounded. Negative zero is not below 0, so it gets no sign.
  for (const Case& c : {Case{0.5f, 2, "0.50"}, Case{-2.5f, 1, "-2.5"}, Case{2.5f, 1, "2.5"},
                        Case{101.0f, 0, "101"}, Case{1.0f, 2, "1.00"}, Case{0.0f, 2, "0.00"},
                        Case{0.05f, 2, "0.05"}, Case{0.125f, 2, "0.12"}, Case{0.999f, 2, "0.99"},
                        Case{-0.05f, 1, "-0.0"}, Case{12345.678f, 2, "12345.69"},
                        Case{-0.0f, 1, "0.0"}, Case{0.01f, 2, "0.01"}, Case{1e-8f, 3, "0.000"},
                        Case{7.0f, 0, "7"}, Case{100.0f, 1, "100.0"}}) {
    EXPECT_EQ(formatNumber(c.value, c.decimals), c.text) << c.value << ", " << c.decimals;
  }
}

TEST(FormatNumber, ValuesBeyondThirtyOneCharactersTakeExponentForm) {
  EXPECT_EQ(formatNumber(1e30f, 2), "1.00e+30");
  const std::string widest = formatNumber(1e27f, 2);  // 28 digits, the point and 2 decimals
  EXPECT_EQ(widest.size(), 31u);
  EXPECT_EQ(widest.substr(0, 4), "1000");
  // The minus sign brings this to 32 characters, one too many.
  EXPECT_EQ(formatNumber(-1e27f, 2), "-1.00e+27");
  EXPECT_EQ(formatNumber(std::numeric_limits<float>::infinity(), 2), "inf");
  EXPECT_EQ(formatNumber(std::nanf(""), 2), "nan");
}

}  // namespace
}  // namespace marlowen
