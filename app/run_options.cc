/*
 * Supplies the texts the options dialog starts with and turns the texts it returns into analysis
 * options. Both number readers skip white space, take the sign themselves and then walk over the
 * digits, so trailing text is ignored. The decimal reader first marks out the number's extent and
 * only then converts that piece.
 */
#include "app/run_options.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "app/format_number.h"
#include "project/project_format.h"

namespace marlowen {
namespace {

std::size_t skipSpace(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

bool isDigit(const std::string& text, std::size_t at) {
  return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

}  // namespace

OptionTexts defaultOptionTexts() {
  return {"51", formatNumber(0.5f, 2), formatNumber(-2.5f, 1), formatNumber(2.5f, 1)};
}

int parseLeadingInteger(const std::string& text) {
  std::size_t at = skipSpace(text);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  for (; isDigit(text, at); ++at) {
    // Capping at every digit keeps the next multiplication by ten far inside long long, however
    // many digits follow. "99999999999" gives 2147483647, and with a minus sign -2147483647.
    value = std::min<long long>(value * 10 + (text[at] - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -value : value);
}

float parseLeadingDecimal(const std::string& text) {
  std::size_t at = skipSpace(text);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // The number starts after the sign because from_chars does not accept a leading plus.
  const std::size_t start = at;
  std::size_t digits = 0;
  for (; isDigit(text, at); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; isDigit(text, at); ++at) ++digits;
  }
  // Digits on either side of the point will do: ".5" and "5." are numbers, while "." and "-" give
  // 0.
  if (digits == 0) return 0.0f;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    // An exponent counts only if a digit follows it; otherwise the number ends before the 'e', so
    // "2e" and "2e+" both read as 2.
    if (isDigit(text, exponent)) {
      for (at = exponent; isDigit(text, at); ++at) {
      }
    }
  }
  double value = 0.0;
  const std::errc error = std::from_chars(text.data() + start, text.data() + at, value).ec;
  // from_chars leaves the value untouched when out of range, so the result is set here. The sign
  // was passed before start, so a '-' found can only belong to the exponent: "1e-999" gives 0,
  // "1e999" infinity.
  if (error == std::errc::result_out_of_range) {
    // As strtod does: a negative exponent underflows to 0, anything else overflows.
    const bool negativeExponent = std::string_view(text.data() + start, at - start).find('-') !=
                                  std::string_view::npos;
    value = negativeExponent ? 0.0 : HUGE_VAL;
  }
  return static_cast<float>(negative ? -value : value);
}

// No range is checked here: a display count of "abc" comes out as 0 and "-3" as -3.
AnalysisOptions convertOptions(const OptionsAnswer& answer) {
  AnalysisOptions options;
  options.requestedDisplayCount = parseLeadingInteger(answer.texts.displayCount);
  options.smoothing = parseLeadingDecimal(answer.texts.smoothing);
  options.lowerLimit = parseLeadingDecimal(answer.texts.lowerLimit);
  options.upperLimit = parseLeadingDecimal(answer.texts.upperLimit);
  options.inputScores = answer.inputScores;
  options.monotoneRightAnswer = answer.monotone;
  return options;
}

}  // namespace marlowen
