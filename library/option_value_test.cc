/*
 * Checks both option readers: accepted numbers and texts by the value they yield, refused ones by
 * the exact message.
 */
#include "marlowen/option_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace marlowen::library {
namespace {

Value text(std::string t) { return {std::move(t), 0.0, false}; }
Value number(double n) { return {"", n, true}; }

// 0.25 and -2.5 are exact in binary, so plain equality is enough for the doubles.
TEST(OptionValue, NumbersAndTextsByTheBatchRunsGrammar) {
  double read = 0;
  EXPECT_TRUE(optionNumber(number(0.25), "--smoothing", read));
  EXPECT_EQ(read, 0.25);
  EXPECT_TRUE(optionNumber(text("-2.5e0"), "--lower", read));
  EXPECT_EQ(read, -2.5);
  std::int32_t whole = 0;
  EXPECT_TRUE(optionWholeNumber(number(31), "--display-values", whole));
  EXPECT_EQ(whole, 31);
  EXPECT_TRUE(optionWholeNumber(text("41"), "--display-values", whole));
  EXPECT_EQ(whole, 41);
}

TEST(OptionValue, RefusesWhatTheCommandLineRefuses) {
  struct Case {
    Value value;
    // Picks the reader under test: true for optionWholeNumber, false for optionNumber.
    bool whole;
    std::string message;
  };
  // The quoted part shows how a value is printed: text comes back untouched, leading space
  // included, while a number goes through numberText. 3e9 is whole and below 2^53, so it prints as
  // plain digits and not with an exponent.
  const std::vector<Case> cases = {
      {text("1_0"), false, "--option: \"1_0\" is not a number"},
      {text("0x10"), false, "--option: \"0x10\" is not a number"},
      {text(" 0.5"), false, "--option: \" 0.5\" is not a number"},
      {number(INFINITY), false, "--option: \"inf\" is not a number"},
      {number(NAN), false, "--option: \"nan\" is not a number"},
      {number(51.9), true, "--option: \"51.9\" is not a whole number"},
      {text("51.0"), true, "--option: \"51.0\" is not a whole number"},
      {number(3e9), true, "--option: \"3000000000\" is not a whole number"},
  };
  for (const Case& c : cases) {
    double read = 0;
    std::int32_t whole = 0;
    const Status status = c.whole ? optionWholeNumber(c.value, "--option", whole) : optionNumber(c.value, "--option", read);
    EXPECT_EQ(status.message, c.message);
    // The message is streamed so that a failure tells which case of the loop it was.
    EXPECT_FALSE(status.ok) << c.message;
  }
}

}  // namespace
}  // namespace marlowen::library
