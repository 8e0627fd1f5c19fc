#pragma once

#include <cstdint>
#include <string_view>

// Numbers written as text, read whole: the one grammar of every command line
// and every imported text. A text is a number only if all of it is:
//   integer:  an optional sign ("+" or "-", one), then digits;
//   decimal:  an optional sign, digits with an optional point (a digit on at
//             least one side: ".5" and "5." are numbers), then an optional
//             exponent ("e" or "E", an optional sign, digits).
// Nothing else is: no white space, no decimal comma, no "inf" or "nan", no
// hexadecimal, no second sign. Locale settings play no part.
// (The options dialog converts its texts leniently instead, reading the
// leading number and dropping the rest; that is app/run_options.)
namespace marlowen {

enum class NumberStatus {
  number,      // the text is a number and `value` holds it
  notANumber,  // the text does not follow the grammar
  outOfRange,  // the text follows the grammar, but its value does not fit the type
};

template <class Value>
struct NumberRead {
  NumberStatus status = NumberStatus::notANumber;
  Value value{};  // 0 unless status is number

  bool ok() const { return status == NumberStatus::number; }
};

// `text` as an integer; outOfRange beyond the 64-bit range.
NumberRead<std::int64_t> readInteger(std::string_view text);

// `text` as a decimal number, rounded once to the nearest double or float;
// outOfRange when it overflows or underflows the type (a zero written as
// such, "0e-999", is 0).
NumberRead<double> readDecimal(std::string_view text);
NumberRead<float> readDecimalFloat(std::string_view text);

}  // namespace marlowen
