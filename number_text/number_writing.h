#pragma once

#include <string>

// Numbers as the result files print them, the same on every platform.
namespace marlowen {

// General notation with 6 significant digits: fixed notation without trailing
// zeros when the decimal exponent is from -4 to 5, otherwise a mantissa and an
// exponent with a sign and at least three digits (1.5e-006, 1.23457e+006).
// Infinities are written "inf" and "-inf", a NaN "nan".
std::string realText(double value);

// Fixed notation with `decimals` digits after the point (0.50, -12.125); a
// value that rounds to zero has no minus sign. Infinities and NaN as above.
std::string fixedText(double value, int decimals);

// `value` rounded to `digits` significant digits (at least 1) for reading:
// fixed notation when the rounded value's decimal exponent is from -4 to 5
// (0.0123, 1.23, -45.6, 12300), otherwise a mantissa and an exponent
// (1.23e-05, 1.23e+06). Infinities and NaN as above.
std::string significantText(double value, int digits);

// The shortest text that reads back as the same float (12, 0.1, -1.2345679,
// 1e+20). Infinities and NaN as above.
std::string shortestText(float value);

// Appends `text` right-aligned in a field of `width` characters; a wider
// text is appended in full.
void appendField(std::string& out, const std::string& text, int width);

}  // namespace marlowen
