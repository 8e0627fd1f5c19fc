/*
 * Holds the three readers to a table of texts and then to values picked at the edges of their
 * types. The table gives the expected integer and decimal of a text as optionals, an empty one
 * meaning that the reader must refuse the text, and a flag tells which refusal is due.
 */
#include "number_text/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/number_texts.h"

namespace marlowen {
namespace {

TEST(NumberText, EveryTextOfTheSharedTable) {
  for (const testing::NumberTextCase& c : testing::numberTextCases()) {
    // One flag serves both the integer and the decimal: where no value is expected, a text marked
    // too large must be refused for its range, another for its grammar.
    const NumberStatus beyond = c.tooLarge ? NumberStatus::outOfRange : NumberStatus::notANumber;
    const NumberRead<std::int64_t> integer = readInteger(c.text);
    EXPECT_EQ(integer.status, c.integer ? NumberStatus::number : beyond) << '"' << c.text << '"';
    // A refused read must also leave the value at 0.
    EXPECT_EQ(integer.value, c.integer.value_or(0)) << c.text;
    const NumberRead<double> decimal = readDecimal(c.text);
    EXPECT_EQ(decimal.status, c.decimal ? NumberStatus::number : beyond) << '"' << c.text << '"';
    EXPECT_EQ(decimal.value, c.decimal.value_or(0)) << c.text;
    const NumberRead<float> real = readDecimalFloat(c.text);
    // The float must end with the double's status, so the table can hold no text that fits a
    // double but not a float, such as 1e39.
    EXPECT_EQ(real.status, decimal.status) << c.text;
    EXPECT_EQ(real.value, static_cast<float>(c.decimal.value_or(0))) << c.text;
  }
}

// Values at the types' edges: each rounded once, from the text itself.
TEST(NumberText, RangesAndRounding) {
  // The lowest value has a magnitude one above the highest, so reading the digits first and
  // negating afterwards would overflow.
  EXPECT_EQ(readInteger("-9223372036854775808").value, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(readInteger("9223372036854775808").status, NumberStatus::outOfRange);
  EXPECT_EQ(readInteger("+0009").value, 9);
  EXPECT_EQ(readInteger("1.0").status, NumberStatus::notANumber);
  // Rounded to float directly, not through a double: these differ.
  EXPECT_EQ(readDecimalFloat("1.00000005960464477539062500001").value, std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(readDecimalFloat("-0.1").value, -0.1f);
  EXPECT_EQ(readDecimalFloat("1e39").status, NumberStatus::outOfRange);
  // The smallest positive float is about 1.4e-45.
  EXPECT_EQ(readDecimalFloat("1e-50").status, NumberStatus::outOfRange);
  EXPECT_EQ(readDecimal("1e39").value, 1e39);
  EXPECT_EQ(readDecimal("-1e-400").status, NumberStatus::outOfRange);
  EXPECT_EQ(readDecimal("0e-999").value, 0.0);
  const struct {
    const char* text;
    bool number;
  } grammar[] = {{"1e+5", true}, {"1E5", true},   {"-.5e-3", true}, {"0x10", false}, {"1e5.5", false},
                 {"1..5", false}, {"++1", false}, {"1-", false},    {"1 ", false},   {".", false}};
  for (const auto& g : grammar) EXPECT_EQ(readDecimal(g.text).ok(), g.number) << g.text;
}

}  // namespace
}  // namespace marlowen
