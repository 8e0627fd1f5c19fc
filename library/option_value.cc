/*
 * Turns an option's value, given as a number or as text, into a double or a 32-bit integer, or
 * refuses it with a message that names the option and quotes the value. Text goes through the
 * shared number readers, and text they refuse becomes NaN, so one finiteness test covers both
 * sources. The output argument is written only on success.
 */
#include "marlowen/option_value.h"

#include <cmath>
#include <limits>

#include "library/value_text.h"
#include "number_text/number_reading.h"

namespace marlowen::library {
namespace {

std::string shown(const Value& value) { return "\"" + (value.isNumber ? numberText(value.number) : value.text) + "\""; }

}  // namespace

Status optionNumber(const Value& value, const std::string& option, double& number) {
  double read = value.number;
  if (!value.isNumber) {
    const NumberRead<double> decimal = readDecimal(value.text);
    read = decimal.ok() ? decimal.value : std::nan("");
  }
  if (!std::isfinite(read)) return {false, option + ": " + shown(value) + " is not a number"};
  number = read;
  return {};
}

Status optionWholeNumber(const Value& value, const std::string& option, std::int32_t& number) {
  double read = value.number;
  if (!value.isNumber) {
    // readInteger takes no decimal point, so the text "51.0" is refused although the number 51.0
    // passes.
    const NumberRead<std::int64_t> integer = readInteger(value.text);
    read = integer.ok() ? static_cast<double>(integer.value) : std::nan("");
  }
  // The range is tested on the double, before the cast, because casting an out-of-range double to
  // int32 is undefined. 3e9 is whole but stops here.
  if (!std::isfinite(read) || read != std::floor(read) || read < std::numeric_limits<std::int32_t>::min() ||
      read > std::numeric_limits<std::int32_t>::max()) {
    return {false, option + ": " + shown(value) + " is not a whole number"};
  }
  number = static_cast<std::int32_t>(read);
  return {};
}

}  // namespace marlowen::library
