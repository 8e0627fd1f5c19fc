/*
 * Pins the option defaults, the lenient reading of number texts and the order of the option
 * checks. Two parsers turn the start of a text into a number and yield zero when no number starts
 * there. checkOptions then takes the numbers already parsed and returns one message, empty when
 * the options are accepted.
 */
#include "app/run_options.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/number_texts.h"

namespace marlowen {
namespace {

TEST(RunOptions, DefaultsAreTheDialogTexts) {
  const OptionTexts texts = defaultOptionTexts();
  EXPECT_EQ(texts.displayCount, "51");
  EXPECT_EQ(texts.smoothing, "0.50");
  EXPECT_EQ(texts.lowerLimit, "-2.5");
  EXPECT_EQ(texts.upperLimit, "2.5");
}

// The dialog reads the leading number of each text and drops the rest.
TEST(RunOptions, SharedNumberTextsReadLeniently) {
  for (const testing::NumberTextCase& c : testing::numberTextCases()) {
    // The expected value is narrowed to float first, since a double such as 0.1 would not equal
    // the parsed float.
    EXPECT_EQ(parseLeadingDecimal(c.text), static_cast<float>(c.leading)) << '"' << c.text << '"';
    EXPECT_EQ(parseLeadingInteger(c.text), c.leadingInteger) << '"' << c.text << '"';
  }
}

TEST(RunOptions, IntegerTextsReadLikeTheirLeadingDigits) {
  EXPECT_EQ(parseLeadingInteger("51"), 51);
  EXPECT_EQ(parseLeadingInteger("  -7x"), -7);
  EXPECT_EQ(parseLeadingInteger("+12"), 12);
  EXPECT_EQ(parseLeadingInteger(""), 0);
  EXPECT_EQ(parseLeadingInteger("abc"), 0);
  EXPECT_EQ(parseLeadingInteger("3.9"), 3);
  // Too large for an int: the result stops at the largest 32-bit value instead of wrapping.
  EXPECT_EQ(parseLeadingInteger("99999999999999"), 2147483647);
}

TEST(RunOptions, DecimalTextsReadLikeTheirLeadingNumber) {
  EXPECT_EQ(parseLeadingDecimal("0.50"), 0.5f);
  EXPECT_EQ(parseLeadingDecimal(" -2.5"), -2.5f);
  EXPECT_EQ(parseLeadingDecimal("+.25x"), 0.25f);
  EXPECT_EQ(parseLeadingDecimal("1e2"), 100.0f);
  // An exponent mark without digits is dropped, so the 1 before it still counts.
  EXPECT_EQ(parseLeadingDecimal("1e"), 1.0f);
  EXPECT_EQ(parseLeadingDecimal("2E-1,5"), 0.2f);
  EXPECT_EQ(parseLeadingDecimal("0.1"), static_cast<float>(0.1));
  EXPECT_EQ(parseLeadingDecimal(""), 0.0f);
  EXPECT_EQ(parseLeadingDecimal("."), 0.0f);
  EXPECT_EQ(parseLeadingDecimal("inf"), 0.0f);
  EXPECT_EQ(parseLeadingDecimal("nan"), 0.0f);
  // Hexadecimal is not read: the leading 0 is the number and the x ends it, giving 0 and not 16.
  EXPECT_EQ(parseLeadingDecimal("0x10"), 0.0f);
  EXPECT_TRUE(std::isinf(parseLeadingDecimal("9e99")));
  EXPECT_EQ(parseLeadingDecimal("-1e-999"), 0.0f);
}

// Several rows break more than one rule, and the expected message shows which check wins: -4 with
// smoothing 0 and limits 3 and 2 reports only the display count.
TEST(RunOptions, ChecksInOrder) {
  struct Case {
    int display;
    float smoothing, lower, upper;
    const char* message;
  };
  const float infinity = INFINITY;
  for (const Case& c : {
           Case{51, 0.5f, -2.5f, 2.5f, ""},
           Case{101, 0.01f, -2.5f, 2.5f, ""},
           Case{3, 0.5f, -1, 1, ""},
           Case{0, 0.5f, -2.5f, 2.5f, "Number of display values is not positive."},
           Case{-4, 0, 3, 2, "Number of display values is not positive."},
           Case{102, 0, 3, 2, "Number of display values > 101"},
           Case{51, 0, -2.5f, 2.5f, "Smoothing parameter is not positive."},
           Case{51, -0.2f, -2.5f, 2.5f, "Smoothing parameter is not positive."},
           Case{1, 0.5f, -2.5f, 2.5f, "Number of display values is less than 3."},
           Case{2, 0.5f, 3, 2, "Number of display values is less than 3."},
           Case{51, infinity, -2.5f, 2.5f, "Smoothing parameter is not a finite number."},
           Case{51, 0.5f, 2.5f, 2.5f, "Lower limit is not below upper limit."},
           Case{51, 0.5f, 2.5f, -2.5f, "Lower limit is not below upper limit."},
           Case{51, 0.5f, -infinity, 2.5f, "Limits do not give increasing display values."},
           Case{101, 0.5f, 1e7f, 1e7f + 1, "Limits do not give increasing display values."},
       }) {
    AnalysisOptions options;
    options.requestedDisplayCount = c.display;
    options.smoothing = c.smoothing;
    options.lowerLimit = c.lower;
    options.upperLimit = c.upper;
    EXPECT_EQ(checkOptions(options), c.message) << c.display << " " << c.smoothing;
  }
}

}  // namespace
}  // namespace marlowen
