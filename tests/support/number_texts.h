#pragma once

#include <climits>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace marlowen::testing {

// The texts every reader of a number is tried on, with what a careful user
// expects of each: `integer` and `decimal` are the values the whole-text
// grammar gives (nothing: not a number; `tooLarge`: written as a number but
// beyond any type's range), `leading` and `leadingInteger` what the options
// dialog's lenient conversion makes of it (the leading number, the rest
// dropped; this is how the dialog has always read its texts).
struct NumberTextCase {
  std::string text;
  std::optional<long long> integer;
  std::optional<double> decimal;
  bool tooLarge = false;
  double leading = 0;
  int leadingInteger = 0;
};

inline const std::vector<NumberTextCase>& numberTextCases() {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  static const std::vector<NumberTextCase> cases = {
      {"+-1", {}, {}, false, 0, 0},          // one sign only; the item table once read it as -1
      {"1,5", {}, {}, false, 1, 1},          // a decimal comma is not a point
      {"0.5abc", {}, {}, false, 0.5, 0},     // a number must be all of the text
      {".5", {}, 0.5, false, 0.5, 0},        // numbers as people write them
      {"5.", {}, 5.0, false, 5, 5},
      {"1e", {}, {}, false, 1, 1},           // an exponent needs digits
      {"-", {}, {}, false, 0, 0},
      {"", {}, {}, false, 0, 0},
      {" 1", {}, {}, false, 1, 1},           // no white space around a number
      {"inf", {}, {}, false, 0, 0},          // neither is a value any option or import can use
      {"nan", {}, {}, false, 0, 0},
      {std::string(400, '9'), {}, {}, true, infinity, INT_MAX},
      {"+7", 7, 7.0, false, 7, 7},
      {"-12", -12, -12.0, false, -12, -12},
      {"2.5e-1", {}, 0.25, false, 0.25, 2},
  };
  return cases;
}

}  // namespace marlowen::testing
