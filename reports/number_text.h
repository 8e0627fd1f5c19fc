#pragma once

#include <string>

// Numbers as the result files print them, the same on every platform.
namespace marlowen {

// General notation with 6 significant digits: fixed notation without trailing
// zeros when the decimal exponent is from -4 to 5, otherwise a mantissa and an
// exponent with a sign and at least three digits (1.5e-006, 1.23457e+006).
// Infinities are written "inf" and "-inf", a NaN "nan".
std::string realText(double value);

// Appends `text` right-aligned in a field of `width` characters; a wider
// text is appended in full.
void appendField(std::string& out, const std::string& text, int width);

}  // namespace marlowen
