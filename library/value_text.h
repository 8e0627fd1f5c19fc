#pragma once

#include <string>

// How the library shows a number a binding gave it, in answers and messages.
namespace marlowen::library {

// A whole number by its digits ("10", "-9"), any other by the shortest text
// that reads back as it ("1.5", "1e+300"); "inf", "-inf" and "nan" for the
// values that are no numbers. The same whatever language gave the number.
std::string numberText(double number);

}  // namespace marlowen::library
