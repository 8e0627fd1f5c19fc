#pragma once

#include <string>

namespace marlowen {

// Writes `value` with `decimals` digits after the point (none and no point
// for 0), digit by digit and truncating, from the value nudged up by one part
// in a million so that 0.5 or 2.5 come out as written. A negative value keeps
// its "-" even when every printed digit is 0. No exponent, no grouping, at
// most 31 characters; a value whose digits would not fit is written in
// exponent form instead, and a value that is not finite as "inf", "-inf" or
// "nan".
std::string formatNumber(float value, int decimals);

}  // namespace marlowen
